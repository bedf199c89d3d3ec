#include "ui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

Q_LOGGING_CATEGORY(lcInstance, "pavrelo.instance")

constexpr int kConnectTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate");

QString RuntimeDirectory() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return dir;
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& key, QObject* parent)
    : QObject(parent),
      serverPath_(RuntimeDirectory() + QLatin1Char('/') + key),
      lock_(serverPath_ + QStringLiteral(".lock")) {
    // A lock is taken over only from a process that no longer runs, never for its age.
    lock_.setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() {
    if (server_ != nullptr) {
        server_->close();
    }
}

bool TSingleInstance::TryLock() {
    return lock_.tryLock(0);
}

bool TSingleInstance::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverPath_);
    if (!server_->listen(serverPath_)) {
        qCWarning(lcInstance) << "cannot listen:" << server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &TSingleInstance::ReadRequest);
    qCDebug(lcInstance) << "listening";
    return true;
}

void TSingleInstance::ReadRequest() {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            if (!peer->canReadLine()) {
                return;
            }
            const QList<QByteArray> words = peer->readLine(4096).trimmed().split(' ');
            if (words.value(0) == kActivate) {
                qCDebug(lcInstance) << "activation requested";
                emit activationRequested(words.value(1));
            }
            peer->disconnectFromServer();
        });
    }
}

bool TSingleInstance::AskRunningInstanceToActivate() const {
    QLocalSocket socket;
    socket.connectToServer(serverPath_);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    QByteArray request = kActivate;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!token.isEmpty() && !token.contains(' ') && !token.contains('\n')) {
        request += ' ' + token;
    }
    socket.write(request + '\n');
    const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}
