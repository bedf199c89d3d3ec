/*
 * Runs the server's end of an open WebSocket over a QTcpSocket. Bytes from the socket go into the
 * frame reader, which gives back whole frames one at a time; control frames are dealt with at
 * once, data frames gather in message_ until the final one. What goes out passes through Send,
 * which turns silent once closeSent_ is set. Closing has two steps: closeSent_ ends sending and
 * the taking of data, while ending_ ends reading too. Nothing is read before Start, as the
 * constructor only stores the early bytes.
 */
#include "httpwire/WebSocket.h"

#include <QStringDecoder>
#include <QTcpSocket>

#include <utility>

namespace {

using TOpcode = TWebSocketFrameReader::TOpcode;

constexpr quint8 kFinal = 0x80;

// Sets the final bit each time, so a message goes out as one frame, and leaves the mask bit clear,
// as a server must. A length of 200 is written as 126, 00 C8; 70000 as 127 and eight bytes ending
// in 01 11 70.
QByteArray FrameHeader(TOpcode opcode, quint64 length) {
    QByteArray header;
    header.append(static_cast<char>(kFinal | static_cast<quint8>(opcode)));
    if (length < 126) {
        header.append(static_cast<char>(length));
        return header;
    }
    const int lengthBytes = length <= 0xFFFF ? 2 : 8;
    header.append(static_cast<char>(lengthBytes == 2 ? 126 : 127));
    for (int shift = 8 * (lengthBytes - 1); shift >= 0; shift -= 8) {
        header.append(static_cast<char>((length >> shift) & 0xFF));
    }
    return header;
}

// High byte first: 1000 becomes 03 E8.
QByteArray ClosePayload(quint16 value) {
    QByteArray payload;
    payload.append(static_cast<char>(value >> 8));
    payload.append(static_cast<char>(value & 0xFF));
    return payload;
}

QByteArray ClosePayload(TWebSocket::TCloseCode code) {
    return ClosePayload(static_cast<quint16>(code));
}

}  // namespace

TWebSocket::TWebSocket(QTcpSocket* socket, const QByteArray& alreadyRead, quint64 messageLimit)
    : socket_(socket), messageLimit_(messageLimit), reader_(messageLimit) {
    // The socket is this one's now, and goes when it does.
    socket_->setParent(this);
    // Cuts every receiver off this signal, whoever connected it, so it has to come before the
    // connection made next, which it would otherwise remove as well.
    disconnect(socket_, &QTcpSocket::disconnected, nullptr, nullptr);
    connect(socket_, &QTcpSocket::disconnected, this, &TWebSocket::disconnected);
    reader_.Append(alreadyRead);
}

void TWebSocket::Start() {
    connect(socket_, &QTcpSocket::readyRead, this, &TWebSocket::OnBytes);
    // Called by hand because readyRead does not come again for bytes that have already arrived.
    OnBytes();
}

void TWebSocket::SendText(const QString& message) {
    Send(TOpcode::Text, message.toUtf8());
}

void TWebSocket::SendPong(const QByteArray& payload) {
    Send(TOpcode::Pong, payload);
}

void TWebSocket::SendPing() {
    Send(TOpcode::Ping, {});
}

void TWebSocket::Close(TCloseCode code) {
    SendClose(ClosePayload(code));
}

void TWebSocket::Abort() {
    socket_->abort();
}

qint64 TWebSocket::BytesToWrite() const {
    return socket_->bytesToWrite();
}

void TWebSocket::Flush() {
    socket_->flush();
}

void TWebSocket::OnBytes() {
    reader_.Append(socket_->readAll());
    TakeFrames();
}

void TWebSocket::TakeFrames() {
    // Both conditions are tested again for each frame, since a slot run by a signal may have ended
    // or aborted the connection. closeSent_ is not among them: after Close, reading goes on until
    // the peer's closing frame is found.
    while (!ending_ && socket_->state() == QAbstractSocket::ConnectedState) {
        const std::optional<TWebSocketFrameReader::TFrame> frame = reader_.Next();
        if (!frame) {
            break;
        }
        emit frameArrived();
        TakeFrame(*frame);
    }
    // Looked at after the loop, so that whole frames ahead of the faulty one are still delivered.
    switch (reader_.Fault()) {
        case TWebSocketFrameReader::TFault::None:
            return;
        case TWebSocketFrameReader::TFault::Protocol:
            Fail(TCloseCode::ProtocolError);
            return;
        case TWebSocketFrameReader::TFault::TooLarge:
            Fail(TCloseCode::TooMuchData);
            return;
    }
}

void TWebSocket::TakeFrame(const TWebSocketFrameReader::TFrame& frame) {
    switch (frame.opcode) {
        case TOpcode::Ping:
            emit pingReceived(frame.payload);
            return;
        case TOpcode::Pong:
            return;
        case TOpcode::Close: {
            // A sound code goes back to the peer, as the closing handshake asks; a faulty one
            // is answered with the fault, and an empty payload with none.
            const quint16 answer = TWebSocketFrameReader::CloseAnswer(frame.payload);
            // 03 E8 is answered with 03 E8, but 1005 with 1002. If Close has already sent its
            // frame, SendClose adds no second one and this only ends the connection.
            EndWith(answer == 0 ? QByteArray() : ClosePayload(answer));
            return;
        }
        default:
            TakeDataFrame(frame);
            return;
    }
}

void TWebSocket::TakeDataFrame(const TWebSocketFrameReader::TFrame& frame) {
    const bool continuation = frame.opcode == TOpcode::Continuation;
    if (closeSent_) {
        return;
    }
    // One comparison catches both breaches: a continuation with no message open, and a new message
    // begun inside another.
    if (continuation != inMessage_) {
        Fail(TCloseCode::ProtocolError);
        return;
    }
    if (!continuation) {
        messageOpcode_ = frame.opcode;
        message_.clear();
    }
    // The reader limits one frame, this the whole message: with a limit of 1000, fragments of 600
    // and 500 pass there and are refused here.
    if (static_cast<quint64>(message_.size() + frame.payload.size()) > messageLimit_) {
        Fail(TCloseCode::TooMuchData);
        return;
    }
    message_.append(frame.payload);
    inMessage_ = !frame.final;
    if (frame.final) {
        EndMessage();
    }
}

void TWebSocket::EndMessage() {
    const QByteArray message = std::exchange(message_, QByteArray());
    if (messageOpcode_ == TOpcode::Binary) {
        emit binaryMessageReceived(message);
        return;
    }
    // Judged on the whole message, since a character may be split between fragments. Stateless
    // makes a sequence cut short at the end an error instead of keeping it for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(message);
    if (decoder.hasError()) {
        Fail(TCloseCode::BadData);
        return;
    }
    emit textMessageReceived(text);
}

void TWebSocket::Fail(TCloseCode code) {
    EndWith(ClosePayload(code));
}

void TWebSocket::EndWith(const QByteArray& closePayload) {
    if (ending_) {
        return;
    }
    // Set ahead of the steps below, so that a call coming back in through a signal returns at
    // once.
    ending_ = true;
    SendClose(closePayload);
    disconnect(socket_, &QTcpSocket::readyRead, this, &TWebSocket::OnBytes);
    // Waits for queued bytes to be written, so the closing frame still goes out.
    socket_->disconnectFromHost();
    emit closing();
}

void TWebSocket::SendClose(const QByteArray& payload) {
    if (!closeSent_) {
        // The flag follows the call, because Send drops everything once it is set.
        Send(TOpcode::Close, payload);
        closeSent_ = true;
    }
}

void TWebSocket::Send(TOpcode opcode, QByteArrayView payload) {
    if (closeSent_ || socket_->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    socket_->write(FrameHeader(opcode, payload.size()));
    socket_->write(payload.data(), payload.size());
}
