#pragma once

#include <QFunctionPointer>
#include <QString>

// Opens a module of the program's own, beside the program in a build and in the program's
// library folder once installed, and finds the function it exports. The module stays loaded
// for the rest of the run: objects it made may outlive whoever asked for them.
class TModuleSymbol {
public:
    // Null, with the reason, when the module cannot be found or opened. what names the module
    // in the reason ("the web server").
    static QFunctionPointer Resolve(const QString& fileName, const char* symbol,
                                    const QString& what, QString& error);
};
