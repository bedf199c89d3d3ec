/*
 * Carries an answer to a client through the Qt socket while that is connected, else through a
 * duplicate of its descriptor. Each object owns its duplicate, with -1 for none.
 */
#include "webserver/AnswerLine.h"

#include <QTcpSocket>

#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "httpwire/HttpReply.h"

// The duplicate refers to the same connection, so it outlasts Qt closing its own descriptor. If
// fcntl fails, spare_ is -1 and only the Qt socket can answer.
TAnswerLine::TAnswerLine(QTcpSocket* socket)
    : socket_(socket),
      spare_(::fcntl(static_cast<int>(socket->socketDescriptor()), F_DUPFD_CLOEXEC, 0)) {}

TAnswerLine::~TAnswerLine() {
    CloseSpare();
}

TAnswerLine::TAnswerLine(TAnswerLine&& other) noexcept
    : socket_(std::move(other.socket_)), spare_(std::exchange(other.spare_, -1)) {}

TAnswerLine& TAnswerLine::operator=(TAnswerLine&& other) noexcept {
    if (this != &other) {
        CloseSpare();
        socket_ = std::move(other.socket_);
        // Leaves -1 behind, so that the other's destructor does not close the descriptor now owned
        // here.
        spare_ = std::exchange(other.spare_, -1);
    }
    return *this;
}

void TAnswerLine::Answer(const QByteArray& answer) {
    if (socket_ != nullptr && socket_->state() == QAbstractSocket::ConnectedState) {
        THttpReply::SendAndClose(socket_, answer);
    } else if (spare_ >= 0) {
        // A fresh connection's send buffer takes the short answer whole; a client that has
        // reset the connection gets nothing, and nothing is waited for.
        (void)::send(spare_, answer.constData(), static_cast<size_t>(answer.size()),
                     MSG_DONTWAIT | MSG_NOSIGNAL);
        ::shutdown(spare_, SHUT_WR);
    }
    // Needed after the Qt path too: an open duplicate would hold the connection after Qt closes
    // its side.
    CloseSpare();
}

void TAnswerLine::CloseSpare() {
    if (spare_ >= 0) {
        ::close(std::exchange(spare_, -1));
    }
}
