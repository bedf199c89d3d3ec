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
#include "webserver/WebTokens.h"

namespace {

const QString kViewTokenRefused = QStringLiteral("a valid view token is needed");
const QString kControlTokenRefused = QStringLiteral("a valid control token is needed");
const QString kNotHere = QStringLiteral("nothing is served at this address");
constexpr QByteArrayView kJson = "application/json; charset=utf-8";
constexpr QByteArrayView kViewerPath = "/api/ws";

// The token after "Bearer " in an Authorization field; empty without one.
QByteArray BearerToken(const QByteArray& authorization) {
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
    for (const QJsonValue value : document.array()) {
        if (!value.isString()) {
            return std::nullopt;
        }
        arguments.append(value.toString());
    }
    return arguments;
}

}  // namespace

TWebRoutes::TWebRoutes(TContext context, TApplySink apply)
    : context_(context), apply_(std::move(apply)) {}

void TWebRoutes::Answer(const TRequestHead& head, const QByteArray& body,
                        QTcpSocket* socket) const {
    const QUrl url = head.Url();
    const QString path = url.path();
    const bool get = head.Method() == "GET";
    QByteArray answer;
    if (get && path == u"/") {
        answer = AnswerPage(url);
    } else if (get && path == u"/api/status") {
        answer = AnswerStatus(url);
    } else if (head.Method() == "POST" && path == u"/api/apply") {
        answer = AnswerApply(head, body, socket);
    } else if (get && path == QLatin1String(kViewerPath)) {
        // The viewers' address without a WebSocket upgrade.
        answer = HoldsViewToken(url)
                     ? context_.reply.Refusal(400, QStringLiteral("a WebSocket upgrade is needed"))
                     : context_.reply.Refusal(401, kViewTokenRefused);
    } else {
        answer = context_.reply.Refusal(404, kNotHere);
    }
    if (!answer.isEmpty()) {
        THttpReply::SendAndClose(socket, answer);
    }
}

QByteArray TWebRoutes::RefuseUpgrade(const TRequestHead& head) const {
    if (head.Method() != "GET" || head.Url().path() != QLatin1String(kViewerPath)) {
        return context_.reply.Refusal(404, QStringLiteral("no such WebSocket"));
    }
    if (!HoldsViewToken(head.Url())) {
        return context_.reply.Refusal(401, kViewTokenRefused);
    }
    // A handshake and nothing else: no body, and nothing but the WebSocket asked for.
    const bool handshake = head.Field("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
                           head.AnyFieldContains("connection", "upgrade") &&
                           head.ContentLength() <= 0 && HasWebSocketKey(head);
    return handshake ? QByteArray()
                     : context_.reply.Refusal(400, QStringLiteral("not a WebSocket handshake"));
}

bool TWebRoutes::HoldsViewToken(const QUrl& url) const {
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded);
    return context_.tokens.AllowsView(token.toUtf8());
}

bool TWebRoutes::CarriesControlToken(const TRequestHead& head) const {
    return context_.tokens.AllowsControl(BearerToken(head.Field("authorization")));
}

QByteArray TWebRoutes::AnswerPage(const QUrl& url) const {
    if (!HoldsViewToken(url)) {
        return context_.reply.Refusal(401, kViewTokenRefused);
    }
    return context_.reply.Make(200, "text/html; charset=utf-8", context_.assets.Html());
}

QByteArray TWebRoutes::AnswerStatus(const QUrl& url) const {
    if (!HoldsViewToken(url)) {
        return context_.reply.Refusal(401, kViewTokenRefused);
    }
    if (context_.status.IsEmpty()) {
        return context_.reply.Refusal(503, QStringLiteral("the clock has not told its state yet"));
    }
    return context_.reply.Make(200, kJson, context_.status.At(context_.host.ClockMs()));
}

QByteArray TWebRoutes::AnswerApply(const TRequestHead& head, const QByteArray& body,
                                   QTcpSocket* socket) const {
    if (!context_.tokens.AllowsControl(BearerToken(head.Field("authorization")))) {
        return context_.reply.Refusal(401, kControlTokenRefused);
    }
    const std::optional<QStringList> arguments = ArgumentsOf(body);
    if (!arguments) {
        return context_.reply.Refusal(400,
                                      QStringLiteral("the body is not a JSON array of strings"));
    }
    apply_(*arguments, socket);
    return {};
}
