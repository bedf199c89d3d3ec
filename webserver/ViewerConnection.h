#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <memory>

#include "httpwire/WebSocket.h"
#include "webserver/WebLimits.h"

class TWebHost;

// One viewer's WebSocket: the statuses sent to it, its pings answered with the clock's time.
// A viewer that stops reading, talks too much or sends what means nothing is dropped, so that
// it costs the server a bounded amount of memory and time; one heard nothing from is pinged,
// and dropped when it stays silent (its phone has left the network).
class TViewerConnection : public QObject {
    Q_OBJECT

public:
    TViewerConnection(std::unique_ptr<TWebSocket> socket, const TWebLimits& limits,
                      const TWebHost& host, QObject* parent);
    ~TViewerConnection() override;

    void Send(const QString& message);
    // Closes it with the code: it gets nothing more, and is dropped once closed.
    void Close(TWebSocket::TCloseCode code);

protected:
    void timerEvent(QTimerEvent* event) override;

signals:
    // It gets nothing more: it is closing, closed or dropped, and deletes itself.
    void gone(TViewerConnection* viewer);

private:
    void OnMessage(const QString& message);
    void OnPing(const QByteArray& payload);
    // Every frame counts against the rate, whatever it carries.
    void OnFrame();
    // Pings a viewer quiet for long, drops one that has not answered the ping in time, and looks
    // again when either would be due.
    void CheckHeardFrom();
    void CheckAgainIn(std::chrono::milliseconds wait);
    void OnClosing();
    // Ends it by force if it is not gone in time.
    void AwaitEnd();
    // False when the viewer has been dropped for not reading what was sent before.
    bool KeepsUp();
    void OnNonsense();
    bool WithinRate();
    void Drop();
    void Leave();
    void OnDisconnected();

    std::unique_ptr<TWebSocket> socket_;
    const TWebLimits& limits_;
    const TWebHost& host_;
    QElapsedTimer rateWindow_;
    QElapsedTimer heardFrom_;
    QElapsedTimer pingSent_;
    QBasicTimer quietCheck_;
    bool awaitingPong_ = false;
    int messagesInWindow_ = 0;
    int nonsense_ = 0;
    bool gone_ = false;
    bool awaitingEnd_ = false;
};
