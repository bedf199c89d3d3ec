#pragma once

#include <QHostAddress>
#include <QObject>
#include <QThread>

#include "webapi/WebServer.h"
#include "webserver/WebLimits.h"

class TWebHost;
class TWebWorker;

// The web server as the clock holds it, on the clock's thread, with the server itself on a
// thread of its own. The clock's thread waits for the server's only to bind, close and change
// tokens (system calls); the server never waits for the clock's: a request to change the clock
// comes over as a queued call, and its answer goes back the same way.
class TWebFacade : public QObject, public TWebServer {
    Q_OBJECT

public:
    explicit TWebFacade(TWebHost* host, const TWebLimits& limits = {});
    ~TWebFacade() override;

    QString Listen(const QString& address, quint16 port, const QString& viewToken,
                   const QString& controlToken) override;
    void SetConnectionsPerAddress(int connections) override;
    void Close() override;
    void SetTokens(const QString& viewToken, const QString& controlToken) override;
    void Publish(const QByteArray& statusJson) override;
    void PublishVenue(const QByteArray& venueJson) override;
    QStringList PageAddresses() const override;
    QImage QrCode(const QString& text) const override;

    // For tests and measurements: the viewers connected, and every open connection.
    int ViewerCount() const;
    int OpenConnections() const;

private:
    void Apply(quint64 request, const QStringList& arguments, const QString& peer);
    template <typename TWork>
    void RunOnServerThread(TWork&& work);

    TWebHost* host_;
    QThread thread_;
    TWebWorker* worker_;
    bool listening_ = false;
    QHostAddress address_;
    quint16 port_ = 0;
    QString viewToken_;
};
