#include "webserver/WebHttpServer.h"

#include "webserver/WebRoutes.h"

TWebHttpServer::TWebHttpServer(const TWebRoutes& routes, QObject* parent)
    : QAbstractHttpServer(parent), routes_(routes) {}

bool TWebHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The HTTP server of Qt 6.4 asks the handler before it makes a request a WebSocket: true
    // lets it, false has it call missingHandler and close the connection.
    if (TWebRoutes::AsksWebSocket(request)) {
        return routes_.AcceptsViewer(request);
    }
    routes_.Answer(request, socket);
    return true;
}

void TWebHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    routes_.RefuseViewer(request, socket);
}
