#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <functional>

class QTcpSocket;
class THttpReply;
class TLiveStatus;
class TPageAssets;
class TVenueStatus;
class TRequestHead;
class TWebHost;
class TWebTokens;

// The server's few addresses and nothing else: the page and its script's modules, the operator's
// page, the status, the venue's overview and its rooms, the viewers' WebSocket and the request to
// change the clock. No file is ever read for a request.
//
// The operator's page holds the control token only in its address's fragment, which no request
// carries; it sends the token as a bearer's for the status and the changes, and as the second of
// the WebSocket's subprotocols ("pavrelo-control", "bearer.TOKEN") for the viewers' socket, a
// browser putting no Authorization field on a WebSocket. A token in a query is only ever the view
// token.
class TWebRoutes {
public:
    // Hands a request to change the clock on; its answer comes later, on the socket.
    using TApplySink = std::function<void(const QStringList& arguments, QTcpSocket* socket)>;

    struct TContext {
        const TPageAssets& assets;
        const THttpReply& reply;
        const TWebTokens& tokens;
        const TLiveStatus& status;
        const TVenueStatus& venue;
        TWebHost& host;
    };

    TWebRoutes(TContext context, TApplySink apply);

    // Answers the request on the socket, at once or, for a change to the clock, once the clock
    // has applied it. Not for a request to upgrade.
    void Answer(const TRequestHead& head, const QByteArray& body, QTcpSocket* socket) const;
    // Empty when the head may become a viewer's WebSocket, else the answer refusing it.
    QByteArray RefuseUpgrade(const TRequestHead& head) const;
    // The fields the switch to a WebSocket adds for the head, each line ended: the subprotocol
    // chosen when the control token came as one.
    QByteArray UpgradeFields(const TRequestHead& head) const;
    // Whether the address carries the view token (?t=).
    bool HoldsViewToken(const QUrl& url) const;
    // Whether the request carries the control token, whatever it asks.
    bool CarriesControlToken(const TRequestHead& head) const;

private:
    // A 401 with the challenge.
    QByteArray Unauthorized(const QString& reason) const;
    // The answer as the method asks for it: a HEAD gets the head alone.
    static QByteArray AsAsked(const TRequestHead& head, const QByteArray& answer);
    // Whether the WebSocket's subprotocols carry the control token.
    bool OffersControlToken(const TRequestHead& head) const;
    // The view token in the address, or the control token as a bearer's.
    bool MayView(const TRequestHead& head) const;
    // A page that asks for the view token in its address.
    QByteArray AnswerPage(const QUrl& url, const QByteArray& html) const;
    QByteArray AnswerStatus(const TRequestHead& head) const;
    QByteArray AnswerVenue(const TRequestHead& head) const;
    // Empty when the request has been handed on.
    QByteArray AnswerApply(const TRequestHead& head, const QByteArray& body,
                           QTcpSocket* socket) const;

    TContext context_;
    TApplySink apply_;
};
