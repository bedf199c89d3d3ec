#pragma once

#include <QAbstractHttpServer>

class TWebRoutes;

// Qt's HTTP server with the server's routes: every request is answered by them, so none is
// ever left to the server's own defaults.
class TWebHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    explicit TWebHttpServer(const TWebRoutes& routes, QObject* parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    const TWebRoutes& routes_;
};
