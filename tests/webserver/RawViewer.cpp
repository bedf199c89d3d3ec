#include "RawViewer.h"

#include "HttpExchange.h"

namespace {

constexpr quint8 kPing = 0x9;
// A pong with nothing in it, masked as a client's frames must be (with a mask of noughts).
constexpr char kEmptyPong[] = {'\x8A', '\x80', 0, 0, 0, 0};

}  // namespace

TRawViewer::TRawViewer(quint16 port, const QByteArray& target, bool answersPings)
    : answersPings_(answersPings) {
    connect(&socket_, &QTcpSocket::readyRead, this, &TRawViewer::OnBytes);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { disconnected = true; });
    connect(&socket_, &QTcpSocket::connected, this, [this, target] {
        socket_.write(HttpRequest("GET", target,
                                  {{"Upgrade", "websocket"},
                                   {"Connection", "Upgrade"},
                                   {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                   {"Sec-WebSocket-Version", "13"}}));
    });
    socket_.connectToHost(QHostAddress::LocalHost, port);
}

void TRawViewer::OnBytes() {
    received_ += socket_.readAll();
    if (!upgraded) {
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        upgraded = received_.startsWith("HTTP/1.1 101 ");
        received_.remove(0, headEnd + 4);
    }
    TakeFrames();
}

void TRawViewer::TakeFrames() {
    // The server's frames are unmasked, and short here but for a status.
    while (received_.size() >= 2) {
        const auto opcode = static_cast<quint8>(received_[0]) & 0x0F;
        qsizetype length = static_cast<quint8>(received_[1]) & 0x7F;
        qsizetype header = 2;
        if (length == 126) {
            if (received_.size() < 4) {
                return;
            }
            length = (static_cast<quint8>(received_[2]) << 8) | static_cast<quint8>(received_[3]);
            header = 4;
        }
        if (received_.size() < header + length) {
            return;
        }
        received_.remove(0, header + length);
        if (opcode == kPing) {
            ++pings;
            if (answersPings_) {
                socket_.write(kEmptyPong, sizeof(kEmptyPong));
            }
        }
    }
}
