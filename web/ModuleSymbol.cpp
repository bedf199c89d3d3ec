#include "web/ModuleSymbol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

namespace {

// Beside the program first (a build, or a copy made for tests), then where it is installed
// relative to the program, so that a package installed elsewhere finds its own.
QStringList ModulePaths(const QString& fileName) {
    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return {programDir + fileName, programDir + QStringLiteral(PAVRELO_MODULE_DIR_FROM_PROGRAM) +
                                       QLatin1Char('/') + fileName};
}

}  // namespace

QFunctionPointer TModuleSymbol::Resolve(const QString& fileName, const char* symbol,
                                        const QString& what, QString& error) {
    for (const QString& path : ModulePaths(fileName)) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Never unloaded: the library object may go, the module stays.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const QFunctionPointer function = library.resolve(symbol);
        if (function == nullptr) {
            error = QStringLiteral("the %1 module %2 cannot be opened: %3")
                        .arg(what, path, library.errorString());
        }
        return function;
    }
    error = QStringLiteral("the %1 module (%2) is not installed").arg(what, fileName);
    return nullptr;
}
