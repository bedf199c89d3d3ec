#include "ViewerClient.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QWebSocketHandshakeOptions>

TViewerClient::TViewerClient(QObject* parent) : QObject(parent) {
    // Neither flag is ever set back: connected stays true after the connection ends.
    connect(&socket, &QWebSocket::connected, this, [this] { connected = true; });
    connect(&socket, &QWebSocket::disconnected, this, [this] { disconnected = true; });
    connect(&socket, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
        // Text that is not a JSON object is kept as an empty object, so it still counts in
        // messages.
        messages.append(QJsonDocument::fromJson(message.toUtf8()).object());
    });
}

void TViewerClient::Open(quint16 port, const QString& token) {
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/ws?t=%2").arg(port).arg(token)));
}

void TViewerClient::OpenOffering(quint16 port, const QStringList& protocols) {
    QWebSocketHandshakeOptions options;
    options.setSubprotocols(protocols);
    socket.open(QNetworkRequest(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/ws").arg(port))),
                options);
}

void TViewerClient::Ping(double t0) {
    const QJsonObject ping{{QStringLiteral("type"), QStringLiteral("ping")},
                           {QStringLiteral("t0"), t0}};
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(ping).toJson(QJsonDocument::Compact)));
}

QList<QJsonObject> TViewerClient::OfType(const QString& type) const {
    QList<QJsonObject> found;
    for (const QJsonObject& message : messages) {
        if (message.value(QStringLiteral("type")).toString() == type) {
            found.append(message);
        }
    }
    return found;
}
