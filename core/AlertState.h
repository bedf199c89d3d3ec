#pragma once

enum TAlertState {
    asReset,
    asWaiting,
    asRunning,
    asYellowNotice,
    asYellow,
    asRedNotice,
    asRed,
    asOvertime,
};

// The looks the window gives the span display and the icons.
enum TStatusStyle {
    ssNormal,
    ssWaiting,
    ssYellow,
    ssRed,
    ssOvertime,
};
