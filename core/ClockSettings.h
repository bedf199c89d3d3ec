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
