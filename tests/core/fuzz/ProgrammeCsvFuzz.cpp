// Feeds arbitrary bytes to the programme file reader: nothing may crash, a refused file gives no
// programme and says where, every item read lies in the clock's ranges, and what is written of a
// programme reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/ClockRules.h"
#include "core/ProgrammeCsv.h"
#include "core/ProgrammeFields.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void RequireInRange(const TProgrammeItem& item) {
    Require(!item.title.empty());
    Require(item.durationSeconds > 0 && item.durationSeconds <= kMaxLimitHours * 3600);
    Require(item.fixedMinuteOfDay >= 0 && item.fixedMinuteOfDay < 24 * 60);
    Require(!item.yellow || LeadInRange(*item.yellow));
    Require(!item.red || LeadInRange(*item.red));
    Require(!CheckItem(item));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TProgrammeReadResult result = ParseProgrammeCsv(bytes);
    if (!result.ok) {
        Require(!result.error.empty() && result.programme == TProgramme{});
        return 0;
    }
    Require(!result.programme.items.empty());
    for (const TProgrammeItem& item : result.programme.items) {
        RequireInRange(item);
    }
    const TProgrammeReadResult again = ParseProgrammeCsv(FormatProgrammeCsv(result.programme));
    Require(again.ok && again.programme == result.programme);
    return 0;
}
