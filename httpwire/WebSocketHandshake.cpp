#include "httpwire/WebSocketHandshake.h"

#include <QCryptographicHash>

#include "httpwire/RequestHead.h"

namespace {

constexpr QByteArrayView kAcceptSuffix = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr qsizetype kKeyBytes = 16;

}  // namespace

bool HasWebSocketKey(const TRequestHead& head) {
    const auto key = QByteArray::fromBase64Encoding(head.Field("sec-websocket-key"),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    return head.Field("sec-websocket-version") == "13" && key && key.decoded.size() == kKeyBytes;
}

QByteArray WebSocketHandshakeAnswer(const TRequestHead& head, QByteArrayView headers) {
    const QByteArray accept =
        QCryptographicHash::hash(head.Field("sec-websocket-key") + kAcceptSuffix.toByteArray(),
                                 QCryptographicHash::Sha1)
            .toBase64();
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           accept + "\r\n" + headers.toByteArray() + "\r\n";
}
