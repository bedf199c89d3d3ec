#pragma once

#include <QObject>
#include <QStringList>

#include <map>
#include <memory>

#include "webserver/AnswerLine.h"

#include "httpwire/HttpReply.h"
#include "webserver/ConnectionGuard.h"
#include "webserver/ConnectionPool.h"
#include "webserver/LiveStatus.h"
#include "webserver/PageAssets.h"
#include "webserver/VenueStatus.h"
#include "webserver/WebLimits.h"
#include "webserver/WebRoutes.h"
#include "webserver/WebTokens.h"

class QHostAddress;
class QTcpSocket;
class TViewerHub;
class TWebHost;
class TGuardedTcpServer;
class TRequestReader;

// The server on its own thread: the listening socket, the requests, the viewers, the latest
// status. Everything here runs on that thread; it never waits for the clock's thread, and
// hands a request to change the clock over to it as a signal.
class TWebWorker : public QObject {
    Q_OBJECT

public:
    struct TListening {
        QString refusal;
        quint16 port = 0;
    };

    TWebWorker(TWebHost& host, const TWebLimits& limits);
    ~TWebWorker() override;

    TListening Listen(const QString& address, quint16 port, const TWebTokens& tokens);
    void Close();
    void SetConnectionsPerAddress(int connections);
    void SetTokens(const TWebTokens& tokens);
    void Publish(const QByteArray& statusJson);
    void PublishVenue(const QByteArray& venueJson);
    // The clock's answer to the request handed over: empty when applied, else its refusal.
    void FinishApply(quint64 request, const QString& refusal);

    // Read from any thread.
    int ViewerCount() const;
    int OpenConnections() const;

signals:
    void applyRequested(quint64 request, const QStringList& arguments, const QString& peer);

private:
    QString Bind(const QHostAddress& address, quint16 port);
    // True when the request has made the connection a viewer's.
    bool OnRequest(const TRequestReader& request, QTcpSocket* socket);
    bool TakeViewer(const TRequestReader& request, QTcpSocket* socket);
    void HandApplyOver(const QStringList& arguments, QTcpSocket* socket);

    TWebHost& host_;
    TWebLimits limits_;
    const TPageAssets assets_;
    const THttpReply reply_;
    TWebTokens tokens_;
    TLiveStatus status_;
    TVenueStatus venue_;
    const TWebRoutes routes_;
    TViewerHub* hub_;
    TConnectionPool pool_;
    const TConnectionGuard::TShared guardShared_;
    std::unique_ptr<TGuardedTcpServer> listener_;
    std::map<quint64, TAnswerLine> applying_;
    quint64 nextRequest_ = 0;
};
