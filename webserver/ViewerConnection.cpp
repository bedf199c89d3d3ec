#include "webserver/ViewerConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QTimerEvent>

#include "webapi/WebHost.h"

namespace {

constexpr qint64 kRateWindowMs = 1000;

}  // namespace

TViewerConnection::TViewerConnection(std::unique_ptr<TWebSocket> socket, const TWebLimits& limits,
                                     const TWebHost& host, QObject* parent)
    : QObject(parent), socket_(std::move(socket)), limits_(limits), host_(host) {
    rateWindow_.start();
    heardFrom_.start();
    CheckAgainIn(limits_.viewerQuietBeforePing);
    connect(socket_.get(), &TWebSocket::textMessageReceived, this, &TViewerConnection::OnMessage);
    connect(socket_.get(), &TWebSocket::binaryMessageReceived, this,
            &TViewerConnection::OnNonsense);
    connect(socket_.get(), &TWebSocket::pingReceived, this, &TViewerConnection::OnPing);
    connect(socket_.get(), &TWebSocket::frameArrived, this, &TViewerConnection::OnFrame);
    connect(socket_.get(), &TWebSocket::closing, this, &TViewerConnection::OnClosing);
    connect(socket_.get(), &TWebSocket::disconnected, this, &TViewerConnection::OnDisconnected);
    socket_->Start();
}

TViewerConnection::~TViewerConnection() {
    // Nothing of the socket may call back into a viewer half destroyed.
    socket_->disconnect(this);
    socket_->Abort();
}

void TViewerConnection::Send(const QString& message) {
    if (gone_ || !KeepsUp()) {
        return;
    }
    socket_->SendText(message);
    // Out at once rather than on the next turn of the loop: a thousand viewers' write
    // notifiers need not all be woken for it.
    socket_->Flush();
}

void TViewerConnection::Close(TWebSocket::TCloseCode code) {
    if (gone_) {
        return;
    }
    Leave();
    socket_->Close(code);
    AwaitEnd();
}

void TViewerConnection::AwaitEnd() {
    if (awaitingEnd_) {
        return;
    }
    awaitingEnd_ = true;
    // A viewer being closed may never answer the closing frame nor read what is queued for it:
    // it has as long as a request.
    QTimer::singleShot(limits_.requestTimeout, this, [this] {
        socket_->Abort();
        deleteLater();
    });
}

void TViewerConnection::timerEvent(QTimerEvent* event) {
    if (event->timerId() == quietCheck_.timerId()) {
        CheckHeardFrom();
    }
}

void TViewerConnection::CheckHeardFrom() {
    if (gone_) {
        quietCheck_.stop();
        return;
    }
    if (awaitingPong_) {
        const std::chrono::milliseconds sincePing{pingSent_.elapsed()};
        if (sincePing >= limits_.viewerPongWait) {
            Drop();
            return;
        }
        CheckAgainIn(limits_.viewerPongWait - sincePing);
        return;
    }
    const std::chrono::milliseconds quiet{heardFrom_.elapsed()};
    if (quiet < limits_.viewerQuietBeforePing) {
        CheckAgainIn(limits_.viewerQuietBeforePing - quiet);
        return;
    }
    if (!KeepsUp()) {
        return;
    }
    socket_->SendPing();
    socket_->Flush();
    awaitingPong_ = true;
    pingSent_.start();
    CheckAgainIn(limits_.viewerPongWait);
}

void TViewerConnection::CheckAgainIn(std::chrono::milliseconds wait) {
    quietCheck_.start(static_cast<int>(wait.count()), Qt::CoarseTimer, this);
}

void TViewerConnection::OnFrame() {
    // Any frame answers the ping: the viewer is there.
    heardFrom_.restart();
    awaitingPong_ = false;
    if (!gone_ && !WithinRate()) {
        Close(TWebSocket::TCloseCode::PolicyViolated);
    }
}

void TViewerConnection::OnClosing() {
    if (!gone_) {
        Leave();
    }
    AwaitEnd();
}

void TViewerConnection::OnMessage(const QString& message) {
    if (gone_) {
        return;
    }
    const QJsonObject ping = QJsonDocument::fromJson(message.toUtf8()).object();
    const QJsonValue t0 = ping.value(QStringLiteral("t0"));
    if (ping.value(QStringLiteral("type")).toString() != u"ping" || !t0.isDouble()) {
        OnNonsense();
        return;
    }
    const QJsonObject pong{{QStringLiteral("type"), QStringLiteral("pong")},
                           {QStringLiteral("t0"), t0},
                           {QStringLiteral("clockMs"), host_.ClockMs()}};
    Send(QString::fromUtf8(QJsonDocument(pong).toJson(QJsonDocument::Compact)));
}

void TViewerConnection::OnPing(const QByteArray& payload) {
    if (!gone_ && KeepsUp()) {
        socket_->SendPong(payload);
    }
}

bool TViewerConnection::KeepsUp() {
    // What is still unsent of the messages before: a viewer that reads keeps it near nought,
    // however long one message is.
    if (socket_->BytesToWrite() > limits_.viewerBacklogBytes) {
        Drop();
        return false;
    }
    return true;
}

void TViewerConnection::OnNonsense() {
    if (++nonsense_ > limits_.viewerGarbageMessages) {
        Close(TWebSocket::TCloseCode::PolicyViolated);
    }
}

bool TViewerConnection::WithinRate() {
    if (rateWindow_.elapsed() >= kRateWindowMs) {
        rateWindow_.restart();
        messagesInWindow_ = 0;
    }
    return ++messagesInWindow_ <= limits_.viewerMessagesPerSecond;
}

void TViewerConnection::Drop() {
    // Its data does not drain: a closing frame would queue behind it.
    Leave();
    socket_->Abort();
    deleteLater();
}

void TViewerConnection::Leave() {
    gone_ = true;
    emit gone(this);
}

void TViewerConnection::OnDisconnected() {
    if (!gone_) {
        Leave();
    }
    deleteLater();
}
