#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/AlertState.h"
#include "core/DateTime.h"

// What a window shows after the clock's requests, with the looks, balloons, ends and tray hints
// it showed on the way there.
struct ViewRecord {
    int layouts = 0;
    // Whether the span view items were enabled when the panels were last laid out: a layout
    // made before the limit was applied shows the panels of the old limit.
    std::optional<bool> spanItemsAtLayout;
    TDateTime startClock = 0;
    TDateTime endClock = 0;
    std::vector<TDateTime> endClocks;
    TDateTime currentClock = 0;
    std::string shownSpan;
    int viewModeShows = 0;
    int halfDayRules = 0;
    bool spanItemsEnabled = false;
    bool twelveHourChecked = false;
    int iconResets = 0;
    std::optional<TStatusStyle> style;
    std::vector<TStatusStyle> styles;
    std::string balloon;
    std::vector<std::string> balloons;
    int withdrawals = 0;
    std::string hint;
    std::vector<std::string> hints;
    std::string hintSign;

    bool operator==(const ViewRecord&) const = default;
};

inline void PrintTo(const ViewRecord& record, std::ostream* out) {
    *out << "{start " << record.startClock << ", end " << record.endClock << ", span "
         << record.shownSpan << ", style " << (record.style ? static_cast<int>(*record.style) : -1)
         << " of " << record.styles.size() << ", balloons " << record.balloons.size()
         << ", layouts " << record.layouts << ", hint " << record.hint << "}";
}
