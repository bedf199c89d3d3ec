#pragma once

#include <cstdint>

// Everything the clock carries from one run to the next.
struct TClockSettings {
    std::int32_t limith = 1;
    std::int32_t limitm = 0;
    bool warning = false;
    std::int32_t warnyllw = 10;
    std::int32_t warnred = 5;
    bool stentime = true;
    bool stendate = true;
    bool curtime = true;
    bool curdate = true;
    bool psttime = true;
    bool ShowElapsed = true;
    bool TwelveHour = false;
    std::int32_t SettingLeft = 0;
    std::int32_t SettingTop = 0;
    std::int32_t MainLeft = 0;
    std::int32_t MainTop = 0;

    bool operator==(const TClockSettings&) const = default;
};

// Copies the ten options the settings dialog edits (the limit, the warnings and the visible
// panels), leaving the view flags and the positions as they are.
inline void CopyOptions(const TClockSettings& from, TClockSettings& to) {
    to.limith = from.limith;
    to.limitm = from.limitm;
    to.warning = from.warning;
    to.warnyllw = from.warnyllw;
    to.warnred = from.warnred;
    to.stentime = from.stentime;
    to.stendate = from.stendate;
    to.curtime = from.curtime;
    to.curdate = from.curdate;
    to.psttime = from.psttime;
}
