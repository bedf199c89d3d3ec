#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Reads the frames a browser sends on a WebSocket, as bytes arrive. Only what a client may send
// is taken: masked frames, no extensions, control frames whole and short. A frame whose payload
// would pass the limit is refused from its header, before the payload is held.
class TWebSocketFrameReader {
public:
    enum class TOpcode : quint8 {
        Continuation = 0x0,
        Text = 0x1,
        Binary = 0x2,
        Close = 0x8,
        Ping = 0x9,
        Pong = 0xA,
    };

    struct TFrame {
        TOpcode opcode = TOpcode::Text;
        bool final = true;
        QByteArray payload;  // unmasked
    };

    enum class TFault {
        None,
        Protocol,  // not a frame a client may send
        TooLarge,  // a payload past the limit
    };

    explicit TWebSocketFrameReader(quint64 payloadLimit);

    // The code to answer a peer's closing frame with: its own when the payload is a code a peer
    // may send and a UTF-8 reason, 1002 or 1007 when it is not, 0 (no code) when it is empty.
    static quint16 CloseAnswer(QByteArrayView payload);

    void Append(QByteArrayView bytes);
    // The next whole frame, or nothing until more bytes arrive or after a fault.
    std::optional<TFrame> Next();
    TFault Fault() const { return fault_; }

private:
    struct THeader {
        TOpcode opcode;
        bool final;
        quint64 payloadLength;
        qsizetype size;  // the header's own bytes, mask included
        quint32 mask;
    };

    // The header at the start of the buffer, or nothing while it is incomplete or faulty.
    std::optional<THeader> ReadHeader();
    bool IsAllowed(quint8 firstByte, quint8 secondByte, quint64 payloadLength);

    const quint64 payloadLimit_;
    QByteArray buffer_;
    TFault fault_ = TFault::None;
};
