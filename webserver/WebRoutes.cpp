#include "webserver/WebRoutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

#include <optional>

#include "webapi/WebHost.h"
#include "webserver/HttpReply.h"
#include "webserver/LiveStatus.h"
#include "webserver/PageAssets.h"
#include "webserver/RequestHead.h"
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

void TWebRoutes::Answer(const QHttpServerRequest& request, QTcpSocket* socket) const {
    const QUrl url = request.url();
    const QString path = url.path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    QByteArray answer;
    if (get && path == u"/") {
        answer = AnswerPage(url);
    } else if (get && path == u"/api/status") {
        answer = AnswerStatus(url);
    } else if (request.method() == QHttpServerRequest::Method::Post && path == u"/api/apply") {
        answer = AnswerApply(request, socket);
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

bool TWebRoutes::AsksWebSocket(const QHttpServerRequest& request) {
    // As the HTTP server of Qt 6.4 decides it.
    return request.value("connection").toLower().contains("upgrade") &&
           request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

bool TWebRoutes::AcceptsViewer(const QHttpServerRequest& request) const {
    return request.method() == QHttpServerRequest::Method::Get &&
           request.url().path() == QLatin1String(kViewerPath) && HoldsViewToken(request.url());
}

void TWebRoutes::RefuseViewer(const QHttpServerRequest& request, QTcpSocket* socket) const {
    const bool viewers = request.url().path() == QLatin1String(kViewerPath);
    THttpReply::SendAndClose(socket, viewers ? context_.reply.Refusal(401, kViewTokenRefused)
                                             : context_.reply.Refusal(404, kNotHere));
}

int TWebRoutes::UpgradeRefusal(const TRequestHead& head) const {
    if (head.Method() != "GET" || head.Url().path() != QLatin1String(kViewerPath)) {
        return 404;
    }
    if (!HoldsViewToken(head.Url())) {
        return 401;
    }
    // No body, one field of each kind so that the guard and the HTTP server read the same
    // request, and the head ended as the WebSocket server looks for it: the handshake is whole
    // in the buffer when the connection is handed over.
    const bool bare = head.ContentLength() <= 0 && !head.IsChunked() && head.EndsWithCrLf() &&
                      head.FieldCount("connection") == 1 && head.FieldCount("upgrade") == 1;
    return bare ? 0 : 400;
}

bool TWebRoutes::HoldsViewToken(const QUrl& url) const {
    const QString token = QUrlQuery(url).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded);
    return context_.tokens.AllowsView(token.toUtf8());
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

QByteArray TWebRoutes::AnswerApply(const QHttpServerRequest& request, QTcpSocket* socket) const {
    if (!context_.tokens.AllowsControl(BearerToken(request.value("authorization")))) {
        return context_.reply.Refusal(401, kControlTokenRefused);
    }
    const std::optional<QStringList> arguments = ArgumentsOf(request.body());
    if (!arguments) {
        return context_.reply.Refusal(400,
                                      QStringLiteral("the body is not a JSON array of strings"));
    }
    // One request a connection: nothing more is read while the clock applies this one.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    apply_(*arguments, socket);
    return {};
}
