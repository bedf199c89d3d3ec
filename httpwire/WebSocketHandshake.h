#pragma once

#include <QByteArray>
#include <QByteArrayView>

class TRequestHead;

// Whether the head carries what a WebSocket handshake must: protocol version 13 and a key of
// sixteen bytes in base64.
bool HasWebSocketKey(const TRequestHead& head);
// The server's answer that switches the connection to the WebSocket, with the headers given.
QByteArray WebSocketHandshakeAnswer(const TRequestHead& head, QByteArrayView headers);
