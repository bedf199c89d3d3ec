#include "webserver/WebRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

#include <optional>

#include "httpwire/HttpReply.h"
#include "httpwire/RequestHead.h"
#include "httpwire/WebSocketHandshake.h"
#include "webapi/WebHost.h"
#include "webserver/LiveStatus.h"
#include "webserver/PageAssets.h"
#include "webserver/VenueStatus.h"
#include "webserver/WebTokens.h"

namespace {

const QString kViewTokenRefused = QStringLiteral("a valid view token is needed");
const QString kControlTokenRefused = QStringLiteral("a valid control token is needed");
const QString kNotHere = QStringLiteral("nothing is served at this address");
constexpr QByteArrayView kJson = "application/json; charset=utf-8";
constexpr QByteArrayView kJavaScript = "text/javascript; charset=utf-8";
constexpr QByteArrayView kViewerPath = "/api/ws";
constexpr QByteArrayView kControlPath = "/control";
constexpr QByteArrayView kControlProtocol = "pavrelo-control";
constexpr QByteArrayView kProtocolTokenPrefix = "bearer.";
// Every 401 names the scheme that gets in, as HTTP asks; the view token is a bearer's too.
constexpr QByteArrayView kChallenge = "WWW-Authenticate: Bearer\r\n";

// The path routed on: what is encoded stays so where decoding would change it, so that
// "/api%2fstatus" is not "/api/status".
QString RoutedPath(const QUrl& url) {
    return url.path(QUrl::PrettyDecoded);
}

// The token after "Bearer " in an Authorization field; empty without one.
QByteArray BearerToken(const QByteArray& authorization) {
    // The scheme is matched in any case, but the token is cut from the original field and keeps
    // its own: "BEARER ab12" gives "ab12". A field with the scheme alone gives an empty token.
    const QByteArray scheme = QByteArrayLiteral("bearer ");
    if (!authorization.toLower().startsWith(scheme)) {
        return {};
    }
    return authorization.sliced(scheme.size()).trimmed();
}

// The body's arguments, or nothing when it is not a JSON array of strings.
std::optional<QStringList> ArgumentsOf(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    QStringList arguments;
    // One element of another type refuses the whole body: ["a", 1] gives nothing. An empty array
    // passes and gives an empty list, which is still handed on.
    for (const QJsonValue value : document.array()) {
        if (!value.isString()) {
            return std::nullopt;
        }
        arguments.append(value.toString());
    }
    return arguments;
}

}  // namespace

// The context holds references, so what it names must outlive the routes.
TWebRoutes::TWebRoutes(TContext context, TApplySink apply)
    : context_(context), apply_(std::move(apply)) {}

void TWebRoutes::Answer(const TRequestHead& head, const QByteArray& body,
                        QTcpSocket* socket) const {
    const QUrl url = head.Url();
    const QString path = RoutedPath(url);
    // HEAD is answered as GET is, without the content.
    const bool get = head.Method() == "GET" || head.Method() == "HEAD";
    QByteArray answer;
    if (get && path == u"/") {
        answer = AnswerPage(url, context_.assets.Html());
    } else if (get && path == QLatin1String(kControlPath)) {
        // The operator's page holds no secret: it reads the token from its fragment.
        answer =
            context_.reply.Make(200, "text/html; charset=utf-8", context_.assets.ControlHtml());
    } else if (get && context_.assets.HasModule(path)) {
        // The script carries no secret: the page and its status still ask for the token.
        answer = context_.reply.Make(200, kJavaScript, context_.assets.Module(path));
    } else if (get && path == u"/api/status") {
        answer = AnswerStatus(head);
    } else if (get && path == u"/venue") {
        // The venue's overview holds the view token in its address, as the page does.
        answer = AnswerPage(url, context_.assets.VenueHtml());
    } else if (get && path == u"/api/venue") {
        answer = AnswerVenue(head);
    } else if (head.Method() == "POST" && path == u"/api/apply") {
        answer = AnswerApply(head, body, socket);
    } else if (get && path == QLatin1String(kViewerPath)) {
        // The viewers' address without a WebSocket upgrade.
        answer = MayView(head)
                     ? context_.reply.Refusal(400, QStringLiteral("a WebSocket upgrade is needed"))
                     : Unauthorized(kViewTokenRefused);
    } else {
        answer = context_.reply.Refusal(404, kNotHere);
    }
    if (!answer.isEmpty()) {
        THttpReply::SendAndClose(socket, AsAsked(head, answer));
    }
}

QByteArray TWebRoutes::RefuseUpgrade(const TRequestHead& head) const {
    if (head.Method() != "GET" || RoutedPath(head.Url()) != QLatin1String(kViewerPath)) {
        return AsAsked(head, context_.reply.Refusal(404, QStringLiteral("no such WebSocket")));
    }
    // A viewer holding the control token is an ordinary viewer: its head carries no bearer, so
    // it never takes a place kept for the control surfaces.
    if (!HoldsViewToken(head.Url()) && !OffersControlToken(head)) {
        return Unauthorized(kViewTokenRefused);
    }
    const TWebSocketHandshakeFault fault = WebSocketHandshakeFault(head);
    if (fault == TWebSocketHandshakeFault::None) {
        return {};
    }
    // The client learns the version to speak.
    if (fault == TWebSocketHandshakeFault::VersionNotSpoken) {
        return context_.reply.Refusal(400, QStringLiteral("only WebSocket version 13 is spoken"),
                                      WebSocketVersionField());
    }
    return context_.reply.Refusal(400, QStringLiteral("not a WebSocket handshake"));
}

QByteArray TWebRoutes::UpgradeFields(const TRequestHead& head) const {
    if (!OffersControlToken(head)) {
        return {};
    }
    return "Sec-WebSocket-Protocol: " + kControlProtocol.toByteArray() + "\r\n";
}

bool TWebRoutes::OffersControlToken(const TRequestHead& head) const {
    const QList<QByteArray> protocols = head.Elements("sec-websocket-protocol");
    if (!protocols.contains(kControlProtocol)) {
        return false;
    }
    for (const QByteArray& protocol : protocols) {
        if (protocol.startsWith(kProtocolTokenPrefix) &&
            context_.tokens.AllowsControl(protocol.sliced(kProtocolTokenPrefix.size()))) {
            return true;
        }
    }
    return false;
}

bool TWebRoutes::MayView(const TRequestHead& head) const {
    return HoldsViewToken(head.Url()) || CarriesControlToken(head);
}

bool TWebRoutes::HoldsViewToken(const QUrl& url) const {
    // Fully decoded, so that a percent-encoded token compares like a plain one. An address without
    // t yields an empty string, which is left to AllowsView to judge.
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded);
    return context_.tokens.AllowsView(token.toUtf8());
}

QByteArray TWebRoutes::Unauthorized(const QString& reason) const {
    return context_.reply.Refusal(401, reason, kChallenge);
}

QByteArray TWebRoutes::AsAsked(const TRequestHead& head, const QByteArray& answer) {
    return head.Method() == "HEAD" ? THttpReply::WithoutContent(answer) : answer;
}

bool TWebRoutes::CarriesControlToken(const TRequestHead& head) const {
    return context_.tokens.AllowsControl(BearerToken(head.Field("authorization")));
}

QByteArray TWebRoutes::AnswerPage(const QUrl& url, const QByteArray& html) const {
    if (!HoldsViewToken(url)) {
        return Unauthorized(kViewTokenRefused);
    }
    return context_.reply.Make(200, "text/html; charset=utf-8", html);
}

QByteArray TWebRoutes::AnswerStatus(const TRequestHead& head) const {
    if (!MayView(head)) {
        return Unauthorized(kViewTokenRefused);
    }
    if (context_.status.IsEmpty()) {
        return context_.reply.Refusal(503, QStringLiteral("the clock has not told its state yet"));
    }
    return context_.reply.Make(200, kJson, context_.status.At(context_.host.ClockMs()));
}

QByteArray TWebRoutes::AnswerVenue(const TRequestHead& head) const {
    if (!MayView(head)) {
        return Unauthorized(kViewTokenRefused);
    }
    return context_.reply.Make(200, kJson, context_.venue.At(context_.host.ClockMs()));
}

QByteArray TWebRoutes::AnswerApply(const TRequestHead& head, const QByteArray& body,
                                   QTcpSocket* socket) const {
    if (!context_.tokens.AllowsControl(BearerToken(head.Field("authorization")))) {
        return Unauthorized(kControlTokenRefused);
    }
    const std::optional<QStringList> arguments = ArgumentsOf(body);
    if (!arguments) {
        return context_.reply.Refusal(400,
                                      QStringLiteral("the body is not a JSON array of strings"));
    }
    apply_(*arguments, socket);
    return {};
}
