#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTcpSocket;
class THttpReply;
class TLiveStatus;
class TPageAssets;
class TRequestHead;
class TWebHost;
class TWebTokens;

// The server's few addresses and nothing else: the page and its script's modules, the status,
// the viewers' WebSocket and the request to change the clock. No file is ever read for a request.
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
    // has applied it. Not for a request to upgrade.
    void Answer(const TRequestHead& head, const QByteArray& body, QTcpSocket* socket) const;
    // Empty when the head may become a viewer's WebSocket, else the answer refusing it.
    QByteArray RefuseUpgrade(const TRequestHead& head) const;
    // Whether the address carries the view token (?t=).
    bool HoldsViewToken(const QUrl& url) const;
    // Whether the request carries the control token, whatever it asks.
    bool CarriesControlToken(const TRequestHead& head) const;

private:
    // A 401 with the challenge.
    QByteArray Unauthorized(const QString& reason) const;
    // The answer as the method asks for it: a HEAD gets the head alone.
    static QByteArray AsAsked(const TRequestHead& head, const QByteArray& answer);
    QByteArray AnswerPage(const QUrl& url) const;
    QByteArray AnswerStatus(const QUrl& url) const;
    // Empty when the request has been handed on.
    QByteArray AnswerApply(const TRequestHead& head, const QByteArray& body,
                           QTcpSocket* socket) const;

    TContext context_;
    TApplySink apply_;
};
