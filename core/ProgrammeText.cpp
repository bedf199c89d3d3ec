/*
 * Words a programme's state for display and fits the clock's settings to an item. The offset texts
 * share one wording of late, early and on time, built on a span of hours, minutes and seconds. The
 * settings come from the current ones, with the time limit and warnings replaced.
 */
#include "core/ProgrammeText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/ClockRules.h"
#include "core/DisplayWords.h"
#include "core/TextFormats.h"

namespace {

// Takes a span of zero or more: 125 gives 2:05, and 3725 gives 1:02:05.
std::string SpanText(std::int64_t seconds) {
    const int hours = static_cast<int>(seconds / 3600);
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const int rest = static_cast<int>(seconds % 60);
    return hours > 0 ? Format("%d:%02d:%02d", hours, minutes, rest)
                     : Format("%d:%02d", minutes, rest);
}

// The limit holds whole minutes, so a part minute counts as a full one: 90 seconds give 2 minutes,
// 120 also 2.
int RoundedUpMinutes(int seconds) {
    return std::clamp((seconds + 59) / 60, 0, kMaxLimitHours * 60);
}

}  // namespace

std::string OffsetText(int offsetSeconds) {
    if (offsetSeconds == 0) {
        return "定刻";
    }
    // Widened before the sign is dropped, since the lowest int has no positive counterpart in int.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(offsetSeconds));
    return SpanText(magnitude) + (offsetSeconds > 0 ? " 遅れ" : " 早い");
}

std::string ItemOffsetText(int itemOffsetSeconds) {
    return kItemStartWord + ' ' + OffsetText(itemOffsetSeconds);
}

std::string ProgrammeEndText(int offsetSeconds) {
    return kProgrammeEndWord + ' ' + OffsetText(offsetSeconds);
}

std::string ItemStatusText(int index, int count, const std::string& title) {
    return Format("%d/%d ", index + 1, count) + title;
}

TClockSettings SettingsForItem(const TClockSettings& current, const TProgrammeItem& item,
                               const TWarningDefaults& defaults) {
    TClockSettings settings = current;
    const int minutes = RoundedUpMinutes(item.durationSeconds);
    settings.limith = minutes / 60;
    settings.limitm = minutes % 60;
    // Without leads of its own the item takes the defaults whole, including whether warnings are
    // on at all, so nothing lingers from the item before.
    if (!item.yellow && !item.red) {
        settings.warning = defaults.warning;
        settings.warnyllw = defaults.yellow;
        settings.warnred = defaults.red;
        return settings;
    }
    // An item's own lead turns the warnings on; the lead it lacks is the settings' own, and the
    // pair is put in order as the settings dialog would.
    settings.warning = true;
    settings.warnyllw = item.yellow.value_or(defaults.yellow);
    settings.warnred = item.red.value_or(defaults.red);
    if (!LeadsInOrder(settings.warnyllw, settings.warnred)) {
        // Red stands and yellow takes its value, so both leads then fall on the same minute.
        settings.warnyllw = settings.warnred;
    }
    return settings;
}
