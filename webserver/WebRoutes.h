#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <functional>

class QHttpServerRequest;
class QTcpSocket;
class THttpReply;
class TLiveStatus;
class TPageAssets;
class TRequestHead;
class TWebHost;
class TWebTokens;

// The server's few addresses and nothing else: the page, the status, the viewers' WebSocket and
// the request to change the clock. No file is ever read for a request.
class TWebRoutes {
public:
    // Hands a request to change the clock on; its answer comes later, on the socket.
    using TApplySink = std::function<void(const QStringList& arguments, QTcpSocket* socket)>;

    struct TContext {
        const TPageAssets& assets;
        const THttpReply& reply;
        const TWebTokens& tokens;
        const TLiveStatus& status;
        TWebHost& host;
    };

    TWebRoutes(TContext context, TApplySink apply);

    // Answers the request on the socket, at once or, for a change to the clock, once the clock
    // has applied it.
    void Answer(const QHttpServerRequest& request, QTcpSocket* socket) const;
    // Whether the HTTP server will make the request a WebSocket if its handler lets it.
    static bool AsksWebSocket(const QHttpServerRequest& request);
    // Whether the request asking for a WebSocket may become a viewer's.
    bool AcceptsViewer(const QHttpServerRequest& request) const;
    // Answers a request for a WebSocket that is not let through.
    void RefuseViewer(const QHttpServerRequest& request, QTcpSocket* socket) const;
    // 0 when the head may become a viewer's WebSocket, else the status to refuse it with. The
    // guard asks before the HTTP server has read the request.
    int UpgradeRefusal(const TRequestHead& head) const;
    // Whether the address carries the view token (?t=).
    bool HoldsViewToken(const QUrl& url) const;

private:
    QByteArray AnswerPage(const QUrl& url) const;
    QByteArray AnswerStatus(const QUrl& url) const;
    // Empty when the request has been handed on.
    QByteArray AnswerApply(const QHttpServerRequest& request, QTcpSocket* socket) const;

    TContext context_;
    TApplySink apply_;
};
