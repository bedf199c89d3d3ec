#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>

#include "webserver/WebLimits.h"
#include "httpwire/WebSocket.h"

class TViewerConnection;
class TWebHost;

// The viewers' WebSockets: each gets the latest status when it joins and every status after.
class TViewerHub : public QObject {
    Q_OBJECT

public:
    TViewerHub(const TWebLimits& limits, const TWebHost& host, QObject* parent = nullptr);

    // A new viewer, sent the status at once when there is one.
    void Add(std::unique_ptr<TWebSocket> socket, const QString& statusMessage);
    void Broadcast(const QString& message);
    // Closes every viewer (the tokens changed, or the server closes).
    void CloseAll(TWebSocket::TCloseCode code);
    // Read from any thread.
    int Count() const { return count_.load(); }

private:
    void OnGone(TViewerConnection* viewer);

    const TWebLimits& limits_;
    const TWebHost& host_;
    QSet<TViewerConnection*> viewers_;
    std::atomic<int> count_{0};
};
