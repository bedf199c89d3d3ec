/*
 * Turns a stream of bytes into unmasked client frames. Append gathers the bytes in buffer_, and
 * each call of Next cuts one whole frame from its front, so the caller repeats it until nothing
 * comes back and then asks Fault whether to wait or give up. The first fault stays: the buffer is
 * emptied, later bytes are dropped and no further frame is returned. CloseAnswer uses none of this
 * state and judges a closing frame's payload alone.
 */
#include "httpwire/WebSocketFrameReader.h"

#include <QStringDecoder>

namespace {

constexpr quint8 kFinal = 0x80;
constexpr quint8 kReserved = 0x70;
constexpr quint8 kOpcode = 0x0F;
constexpr quint8 kMasked = 0x80;
constexpr quint8 kLength = 0x7F;
constexpr quint8 kLength16 = 126;
constexpr quint8 kLength64 = 127;
constexpr quint64 kControlPayloadLimit = 125;

// The first byte weighs most: 01 00 gives 256. Eight bytes fill the value; more would push the
// first ones out.
quint64 BigEndian(QByteArrayView bytes) {
    quint64 value = 0;
    for (const char byte : bytes) {
        value = (value << 8) | static_cast<quint8>(byte);
    }
    return value;
}

bool IsKnownOpcode(quint8 opcode) {
    return opcode <= 0x2 || (opcode >= 0x8 && opcode <= 0xA);
}

constexpr quint16 kProtocolError = 1002;
constexpr quint16 kBadData = 1007;

// The codes a peer may put on the wire: those defined for the protocol but never sent (1005,
// 1006, 1015) and those not yet given a meaning are refused.
bool IsSendableCloseCode(quint16 code) {
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
           (code >= 3000 && code <= 4999);
}

bool IsUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoded when made a string: the error is known only then.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

}  // namespace

TWebSocketFrameReader::TWebSocketFrameReader(quint64 payloadLimit) : payloadLimit_(payloadLimit) {}

void TWebSocketFrameReader::Append(QByteArrayView bytes) {
    if (fault_ == TFault::None) {
        buffer_.append(bytes);
    }
}

quint16 TWebSocketFrameReader::CloseAnswer(QByteArrayView payload) {
    if (payload.isEmpty()) {
        return 0;
    }
    // A single byte cannot hold a code, which takes two.
    if (payload.size() < 2) {
        return kProtocolError;
    }
    const auto code = static_cast<quint16>(BigEndian(payload.first(2)));
    if (!IsSendableCloseCode(code)) {
        return kProtocolError;
    }
    return IsUtf8(payload.sliced(2)) ? code : kBadData;
}

std::optional<TWebSocketFrameReader::TFrame> TWebSocketFrameReader::Next() {
    const std::optional<THeader> header = ReadHeader();
    // ReadHeader returns a header only when all its bytes are in, so the subtraction cannot go
    // below zero. Nothing is removed while the payload is short; the header is simply read again
    // next time.
    if (!header || static_cast<quint64>(buffer_.size() - header->size) < header->payloadLength) {
        return std::nullopt;
    }
    const auto length = static_cast<qsizetype>(header->payloadLength);
    QByteArray payload = buffer_.sliced(header->size, length);
    for (qsizetype i = 0; i < length; ++i) {
        // The mask's first byte is its highest: i = 0 shifts by 24, i = 3 by 0, and i = 4 starts
        // over at 24. The cast keeps the low eight bits.
        payload[i] = static_cast<char>(payload[i] ^ (header->mask >> (8 * (3 - i % 4))));
    }
    buffer_.remove(0, header->size + length);
    return TFrame{header->opcode, header->final, std::move(payload)};
}

std::optional<TWebSocketFrameReader::THeader> TWebSocketFrameReader::ReadHeader() {
    if (fault_ != TFault::None || buffer_.size() < 2) {
        return std::nullopt;
    }
    const auto first = static_cast<quint8>(buffer_[0]);
    const auto second = static_cast<quint8>(buffer_[1]);
    const quint8 shortLength = second & kLength;
    const qsizetype lengthBytes = shortLength == kLength64 ? 8 : shortLength == kLength16 ? 2 : 0;
    // Two fixed bytes, the longer length if there is one, and four of mask: 6, 8 or 14 in all.
    const qsizetype size = 2 + lengthBytes + 4;
    // Waits for the length but not yet for the mask, so that a frame can be refused as soon as its
    // length is known.
    if (buffer_.size() < size - 4) {
        return std::nullopt;
    }
    const quint64 length =
        lengthBytes == 0 ? shortLength : BigEndian(QByteArrayView(buffer_).sliced(2, lengthBytes));
    // IsAllowed has to stay first: it records the fault, which would otherwise wait for the mask
    // to arrive.
    if (!IsAllowed(first, second, length) || buffer_.size() < size) {
        return std::nullopt;
    }
    return THeader{static_cast<TOpcode>(first & kOpcode), (first & kFinal) != 0, length, size,
                   static_cast<quint32>(BigEndian(QByteArrayView(buffer_).sliced(size - 4, 4)))};
}

// Besides answering, records the fault and empties the buffer. Form is judged before size, so a
// ping of 126 bytes is a Protocol fault whatever the limit.
bool TWebSocketFrameReader::IsAllowed(quint8 firstByte, quint8 secondByte, quint64 payloadLength) {
    const quint8 opcode = firstByte & kOpcode;
    const bool control = opcode >= 0x8;
    const bool wellFormed =
        (firstByte & kReserved) == 0 && (secondByte & kMasked) != 0 && IsKnownOpcode(opcode) &&
        (!control || ((firstByte & kFinal) != 0 && payloadLength <= kControlPayloadLimit));
    if (!wellFormed) {
        fault_ = TFault::Protocol;
    } else if (payloadLength > payloadLimit_) {
        fault_ = TFault::TooLarge;
    }
    if (fault_ != TFault::None) {
        buffer_.clear();
    }
    return fault_ == TFault::None;
}
