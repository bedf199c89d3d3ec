// Feeds arbitrary bytes, in pieces the input chooses, to the reader of a browser's WebSocket
// frames: nothing may crash, no frame passes the limit, a control frame is whole and short, a
// closing frame is never answered with a code that may not go on the wire, and after a fault
// nothing more comes out.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "httpwire/WebSocketFrameReader.h"

namespace {

constexpr quint64 kPayloadLimit = 300;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void RequireSound(const TWebSocketFrameReader::TFrame& frame) {
    using TOpcode = TWebSocketFrameReader::TOpcode;
    Require(static_cast<quint64>(frame.payload.size()) <= kPayloadLimit);
    const bool control = frame.opcode == TOpcode::Close || frame.opcode == TOpcode::Ping ||
                         frame.opcode == TOpcode::Pong;
    Require(!control || (frame.final && frame.payload.size() <= 125));
    if (frame.opcode == TOpcode::Close) {
        const quint16 answer = TWebSocketFrameReader::CloseAnswer(frame.payload);
        const bool sendable = answer == 0 || (answer >= 1000 && answer <= 1003) ||
                              (answer >= 1007 && answer <= 1014) ||
                              (answer >= 3000 && answer <= 4999);
        Require(sendable);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto piece = static_cast<qsizetype>(data[0] % 64 + 1);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1),
                               static_cast<qsizetype>(size - 1));
    TWebSocketFrameReader reader(kPayloadLimit);
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const bool faultBefore = reader.Fault() != TWebSocketFrameReader::TFault::None;
        reader.Append(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        while (const auto frame = reader.Next()) {
            Require(!faultBefore);
            RequireSound(*frame);
        }
    }
    return 0;
}
