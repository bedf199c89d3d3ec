#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QWebSocket>

// A browser's side of the viewers' WebSocket: what it received, and how it ended.
class TViewerClient : public QObject {
    Q_OBJECT

public:
    explicit TViewerClient(QObject* parent = nullptr);

    void Open(quint16 port, const QString& token);
    // As the operator's page opens it: no token in the address, the subprotocols offered.
    void OpenOffering(quint16 port, const QStringList& protocols);
    void Ping(double t0);
    QList<QJsonObject> OfType(const QString& type) const;

    QWebSocket socket;
    QList<QJsonObject> messages;
    bool connected = false;
    bool disconnected = false;
};
