/*
 * Binds the listening socket, sorts incoming requests into viewers' WebSockets and plain HTTP, and
 * carries changes over to the clock and back. A request enters through OnRequest: a viewer goes to
 * the hub, anything else to the routes. The routes hand a change back to HandApplyOver, which
 * keeps the client's line under a number and emits applyRequested; FinishApply, called later with
 * that number, answers it. Tokens, status and venue are held here and read by the routes through
 * references, so a new value here counts from the next request.
 */
#include "webserver/WebWorker.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#include "httpwire/WebSocket.h"
#include "httpwire/WebSocketHandshake.h"
#include "webapi/WebHost.h"
#include "webserver/FileLimit.h"
#include "webserver/GuardedTcpServer.h"
#include "webserver/ViewerHub.h"

namespace {

// The client's address as the journal names it: an IPv4 peer without its IPv6 mapping.
QString PeerText(const QTcpSocket& socket) {
    const QHostAddress peer = socket.peerAddress();
    bool mapped = false;
    const quint32 ipv4 = peer.toIPv4Address(&mapped);
    return mapped ? QHostAddress(ipv4).toString() : peer.toString();
}

// Beyond the connections, the files the clock itself holds open.
constexpr long kFilesBesideConnections = 1024;
constexpr long kLeastFileLimit = 4096;

QString BindRefusal(const QTcpServer& listener, const QString& address, quint16 port) {
    switch (listener.serverError()) {
        case QAbstractSocket::AddressInUseError:
            return QStringLiteral("the port %1 is in use").arg(port);
        case QAbstractSocket::SocketAddressNotAvailableError:
            return QStringLiteral("the address %1 is not held by this computer").arg(address);
        case QAbstractSocket::SocketAccessError:
            return QStringLiteral("the port %1 needs privileges the clock does not have").arg(port);
        default:
            return QStringLiteral("cannot listen on %1 port %2: %3")
                .arg(address)
                .arg(port)
                .arg(listener.errorString());
    }
}

}  // namespace

// The hub is made as a child of the worker, so moving the worker to the server's thread takes the
// hub along.
TWebWorker::TWebWorker(TWebHost& host, const TWebLimits& limits)
    : host_(host),
      limits_(limits),
      reply_(assets_.SecurityHeaders()),
      routes_({assets_, reply_, tokens_, status_, venue_, host_},
              [this](const QStringList& arguments, QTcpSocket* socket) {
                  HandApplyOver(arguments, socket);
              }),
      hub_(new TViewerHub(limits_, host_, this)),
      pool_(limits_),
      guardShared_{limits_, reply_,
                   [this](const TRequestReader& request, QTcpSocket* socket) {
                       return OnRequest(request, socket);
                   },
                   [this](const TRequestHead& head) { return routes_.CarriesControlToken(head); },
                   pool_} {}

// Left to the QObject base, the hub would be deleted only after the worker's members had gone.
TWebWorker::~TWebWorker() {
    Close();
    // The viewers' guards count down what this worker holds: they go while it is whole.
    delete hub_;
}

TWebWorker::TListening TWebWorker::Listen(const QString& address, quint16 port,
                                          const TWebTokens& tokens) {
    // Comes before the address is checked, so a refused Listen also leaves the worker closed.
    Close();
    QHostAddress host;
    if (!host.setAddress(address)) {
        return {QStringLiteral("the address %1 is not an IP address").arg(address), 0};
    }
    // "::" means every address, IPv4 ones too, as "0.0.0.0" does.
    if (host == QHostAddress(QHostAddress::AnyIPv6)) {
        host = QHostAddress(QHostAddress::Any);
    }
    // With the default limits this asks for 2 * 2064 + 1024 = 5152 files; a small limit of 100 +
    // 64 connections would give 1352, and the floor of 4096 is asked for instead.
    RaiseOpenFileLimit(
        std::max(kLeastFileLimit, 2L * limits_.HardLimit() + kFilesBesideConnections));
    // Set before the bind, so that the first request to arrive is already checked against the new
    // tokens.
    tokens_ = tokens;
    const QString refusal = Bind(host, port);
    if (!refusal.isEmpty()) {
        Close();
        return {refusal, 0};
    }
    // The port really bound: asked for port 0, the system picks one.
    return {QString(), listener_->serverPort()};
}

QString TWebWorker::Bind(const QHostAddress& address, quint16 port) {
    listener_ = std::make_unique<TGuardedTcpServer>(guardShared_);
    // A thousand viewers may come at once, when the room's screens are switched on.
    listener_->setListenBacklogSize(limits_.maxConnections);
    if (!listener_->listen(address, port)) {
        return BindRefusal(*listener_, address.toString(), port);
    }
    return QString();
}

void TWebWorker::Close() {
    hub_->CloseAll(TWebSocket::TCloseCode::GoingAway);
    // Every other connection belongs to the listening socket, which takes them along.
    listener_.reset();
    // An answer still on its way from the clock then finds no line and is dropped.
    applying_.clear();
}

void TWebWorker::SetConnectionsPerAddress(int connections) {
    limits_.perAddress = connections;
}

void TWebWorker::SetTokens(const TWebTokens& tokens) {
    // Compared before the tokens are replaced below. Only a changed view token closes the viewers;
    // a new control token alone leaves them connected.
    if (!tokens_.SameView(tokens)) {
        hub_->CloseAll(TWebSocket::TCloseCode::PolicyViolated);
    }
    tokens_ = tokens;
}

void TWebWorker::Publish(const QByteArray& statusJson) {
    if (!status_.Take(statusJson)) {
        qWarning("The clock's status for the web is not a JSON object; the last one stays");
        return;
    }
    hub_->Broadcast(status_.ViewerMessage());
}

void TWebWorker::PublishVenue(const QByteArray& venueJson) {
    if (!venue_.Take(venueJson)) {
        qWarning("The venue's rooms for the web are not a JSON object of rooms; the last stay");
    }
}

// True only when the socket has become a viewer's WebSocket.
bool TWebWorker::OnRequest(const TRequestReader& request, QTcpSocket* socket) {
    if (request.Head().AsksWebSocket()) {
        return TakeViewer(request, socket);
    }
    routes_.Answer(request.Head(), request.Body(), socket);
    return false;
}

bool TWebWorker::TakeViewer(const TRequestReader& request, QTcpSocket* socket) {
    const QByteArray refusal = routes_.RefuseUpgrade(request.Head());
    if (!refusal.isEmpty()) {
        THttpReply::SendAndClose(socket, refusal);
        return false;
    }
    // Written before the hub gets the socket, since Add sends the status at once and no frame may
    // precede the handshake's answer.
    socket->write(WebSocketHandshakeAnswer(
        request.Head(), assets_.SecurityHeaders() + routes_.UpgradeFields(request.Head())));
    hub_->Add(std::make_unique<TWebSocket>(socket, request.Rest(), limits_.viewerMessageBytes),
              status_.ViewerMessage());
    return true;
}

void TWebWorker::HandApplyOver(const QStringList& arguments, QTcpSocket* socket) {
    // A line's copy of the descriptor is counted by no pool: as many may wait as the reserve
    // has places.
    if (std::cmp_greater_equal(applying_.size(), limits_.controlReserve)) {
        THttpReply::SendAndClose(socket,
                                 reply_.Refusal(503, QStringLiteral("too many requests waiting")));
        return;
    }
    // Numbers are not started over by Close, so a late answer cannot reach a newer request's line.
    const quint64 request = nextRequest_++;
    applying_.emplace(request, TAnswerLine(socket));
    // The socket's own deadline does not end the copy: the line goes as late, answered or not.
    QTimer::singleShot(limits_.requestTimeout, this, [this, request] { applying_.erase(request); });
    emit applyRequested(request, arguments, PeerText(*socket));
}

void TWebWorker::FinishApply(quint64 request, const QString& refusal) {
    const auto line = applying_.find(request);
    // The line timed out or was cleared by Close before the clock answered.
    if (line == applying_.end()) {
        return;
    }
    const QJsonObject answer = refusal.isEmpty() ? QJsonObject{{QStringLiteral("ok"), true}}
                                                 : QJsonObject{{QStringLiteral("ok"), false},
                                                               {QStringLiteral("error"), refusal}};
    line->second.Answer(reply_.Make(refusal.isEmpty() ? 200 : 422,
                                    "application/json; charset=utf-8",
                                    QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    applying_.erase(line);
}

int TWebWorker::ViewerCount() const {
    // Read straight from the clock's thread, without a queued call: the hub's count is atomic.
    return hub_->Count();
}

int TWebWorker::OpenConnections() const {
    return pool_.Open();
}
