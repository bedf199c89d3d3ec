// Feeds arbitrary bytes, in pieces the input chooses, to the reader of a connection's request:
// nothing may crash, a request is reported whole at most once, what it holds keeps to the
// limits whatever the head declares, a whole request is framed beyond doubt, and a malformed
// one says why.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "httpwire/RequestReader.h"

namespace {

constexpr qsizetype kHeadLimit = 512;
constexpr qsizetype kBodyLimit = 256;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One Host on HTTP/1.1, one length at most, no transfer coding.
void RequireFramed(const TRequestHead& head) {
    Require(head.Fault() == TRequestHead::TFault::None);
    Require(!head.Method().isEmpty());
    Require(head.FieldCount("host") <= 1 && (head.FieldCount("host") == 1 || !head.IsHttp11()));
    Require(head.FieldCount("content-length") <= 1);
    Require(head.FieldCount("transfer-encoding") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte sets the size of the pieces the rest arrives in.
    const auto piece = static_cast<qsizetype>(data[0] % 64 + 1);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1),
                               static_cast<qsizetype>(size - 1));
    TRequestReader reader(kHeadLimit, kBodyLimit);
    int completions = 0;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const auto verdict = reader.Take(bytes.sliced(at, std::min(piece, bytes.size() - at)));
        if (verdict == TRequestReader::TVerdict::Complete) {
            ++completions;
            const qint64 declared = reader.Head().ContentLength();
            Require(reader.Body().size() == std::max<qint64>(declared, 0));
            Require(reader.Body().size() <= kBodyLimit);
            Require(!reader.Head().IsChunked());
            RequireFramed(reader.Head());
        }
        if (verdict == TRequestReader::TVerdict::Malformed) {
            Require(*reader.Problem() != '\0');
        }
    }
    Require(completions <= 1);
    return 0;
}
