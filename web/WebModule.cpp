#include "web/WebModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "webapi/WebServer.h"

namespace {

const QString kModuleName = QStringLiteral("pavrelo-web.so");

// Beside the program first (a build, or a copy made for tests), then where it is installed
// relative to the program, so that a package installed elsewhere finds its own.
QStringList ModulePaths() {
    const QString programDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return {programDir + kModuleName, programDir + QStringLiteral(PAVRELO_MODULE_DIR_FROM_PROGRAM) +
                                          QLatin1Char('/') + kModuleName};
}

}  // namespace

std::unique_ptr<TWebServer> TWebModule::CreateServer(TWebHost& host, QString& error) {
    for (const QString& path : ModulePaths()) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Never unloaded: the library object may go, the module stays.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto create =
            reinterpret_cast<TCreateWebServer>(library.resolve(kCreateWebServerSymbol));
        if (create == nullptr) {
            error = QStringLiteral("the web server module %1 cannot be opened: %2")
                        .arg(path, library.errorString());
            return nullptr;
        }
        return std::unique_ptr<TWebServer>(create(&host));
    }
    error = QStringLiteral("the web server module (%1) is not installed").arg(kModuleName);
    return nullptr;
}
