// Feeds arbitrary bytes to the journal's reader: nothing may crash, the text read whole and in
// pieces gives the same entries, and each entry read writes back as a line that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/JournalLine.h"
#include "core/JournalReader.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<TJournalEntry> whole = ReadJournalText(bytes);
    TJournalReader pieces;
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 7;
    for (std::size_t at = 0; at < size; at += step) {
        pieces.Feed(bytes.substr(at, step));
    }
    Require(pieces.Entries() == whole);
    for (const TJournalEntry& entry : whole) {
        const std::string line = JournalLine(entry);
        Require(line.back() == '\n' && line.find('\n') == line.size() - 1);
        const std::optional<TJournalEntry> again =
            ReadJournalLine(std::string_view(line).substr(0, line.size() - 1));
        Require(again && *again == entry);
    }
    return 0;
}
