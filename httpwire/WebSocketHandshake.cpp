/*
 * Judges a request head as a WebSocket's opening handshake and composes the fields and the answer
 * that follow from it. WebSocketHandshakeFault comes first, since WebSocketHandshakeAnswer uses
 * the key without checking it again.
 */
#include "httpwire/WebSocketHandshake.h"

#include <QCryptographicHash>

#include "httpwire/RequestHead.h"

namespace {

// Fixed by the WebSocket protocol: a client works out the same hash and drops the connection if
// the answer differs.
constexpr QByteArrayView kAcceptSuffix = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr qsizetype kKeyBytes = 16;
constexpr QByteArrayView kVersion = "13";

bool HasOneKey(const TRequestHead& head) {
    const auto key = QByteArray::fromBase64Encoding(head.Field("sec-websocket-key"),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // A repeated key is refused even if its values agree. Sixteen bytes are 24 characters of
    // base64.
    return head.FieldCount("sec-websocket-key") == 1 && key && key.decoded.size() == kKeyBytes;
}

}  // namespace

TWebSocketHandshakeFault WebSocketHandshakeFault(const TRequestHead& head) {
    const bool handshake = head.Method() == "GET" && head.IsHttp11() &&
                           head.FieldCount("host") == 1 && head.ContentLength() <= 0 &&
                           head.FieldCount("transfer-encoding") == 0 &&
                           head.HasToken("upgrade", "websocket") &&
                           head.HasToken("connection", "upgrade") && HasOneKey(head);
    if (!handshake) {
        return TWebSocketHandshakeFault::NotHandshake;
    }
    // Judged last, so VersionNotSpoken means that all else about the handshake held.
    const bool version = head.FieldCount("sec-websocket-version") == 1 &&
                         head.Field("sec-websocket-version") == kVersion;
    return version ? TWebSocketHandshakeFault::None : TWebSocketHandshakeFault::VersionNotSpoken;
}

QByteArray WebSocketVersionField() {
    return "Sec-WebSocket-Version: " + kVersion.toByteArray() + "\r\n";
}

QByteArray WebSocketHandshakeAnswer(const TRequestHead& head, QByteArrayView headers) {
    // Hashes the key's base64 text as it was sent, not the sixteen bytes it decodes to.
    const QByteArray accept =
        QCryptographicHash::hash(head.Field("sec-websocket-key") + kAcceptSuffix.toByteArray(),
                                 QCryptographicHash::Sha1)
            .toBase64();
    // The given headers go in as they are, so each must bring its own line end; the last one here
    // makes the blank line that ends the head.
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           accept + "\r\n" + headers.toByteArray() + "\r\n";
}
