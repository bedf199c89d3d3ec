#pragma once

#include <QByteArray>
#include <QByteArrayView>

class TRequestHead;

enum class TWebSocketHandshakeFault {
    None,
    NotHandshake,      // not a WebSocket opening handshake on HTTP/1.1
    VersionNotSpoken,  // a protocol version other than 13, or more than one
};

// What keeps the head from opening a WebSocket: GET on HTTP/1.1 without a body, Connection
// and Upgrade naming the upgrade among their tokens, one key of sixteen bytes in base64 and
// one version, 13.
TWebSocketHandshakeFault WebSocketHandshakeFault(const TRequestHead& head);
// The field naming the version spoken, for an answer refusing another.
QByteArray WebSocketVersionField();
// The server's answer that switches the connection to the WebSocket, with the headers given.
QByteArray WebSocketHandshakeAnswer(const TRequestHead& head, QByteArrayView headers);
