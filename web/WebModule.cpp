/*
 * Resolves the factory function that the server's module exports by name, and wraps what it makes
 * for the caller to own; no symbol, no server.
 */
#include "web/WebModule.h"

#include "web/ModuleSymbol.h"
#include "webapi/WebServer.h"

std::unique_ptr<TWebServer> TWebModule::CreateServer(TWebHost& host, QString& error) {
    const auto create = reinterpret_cast<TCreateWebServer>(
        TModuleSymbol::Resolve(QStringLiteral("pavrelo-web.so"), kCreateWebServerSymbol,
                               QStringLiteral("web server"), error));
    return create == nullptr ? nullptr : std::unique_ptr<TWebServer>(create(&host));
}
