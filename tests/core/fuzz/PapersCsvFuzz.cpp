// Feeds arbitrary bytes to the papers file reader: nothing may crash, a refused file gives no
// papers and says why, every paper read lies in its ranges, and each paper's line as the
// settings file keeps it, without a line break, reads back as the same paper.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/PapersCsv.h"
#include "core/SittingText.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void RequireInRange(const TPaper& paper) {
    Require(!paper.subject.empty());
    Require(paper.durationMinutes > 0 && paper.durationMinutes <= 72 * 60);
    Require(paper.startMinuteOfDay >= 0 && paper.startMinuteOfDay < 24 * 60);
    Require(!paper.allowances || paper.allowances->size() <= kMaxAllowances);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TPapersReadResult result = ParsePapersCsv(bytes);
    if (!result.ok) {
        Require(!result.error.empty() && result.papers.empty());
        return 0;
    }
    Require(!result.papers.empty() && result.papers.size() <= kMaxPapers);
    for (const TPaper& paper : result.papers) {
        RequireInRange(paper);
        // A line break in a field is refused before the settings file is asked to keep it.
        const std::string line = PaperLine(paper);
        if (line.find_first_of("\r\n") == std::string::npos) {
            const std::optional<TPaper> again = ParsePaperLine(line);
            Require(again && *again == paper);
        }
    }
    return 0;
}
