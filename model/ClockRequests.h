#pragma once

#include "core/LaunchOptions.h"

// What other programs may ask of the running clock: the changes a command line makes, and
// bringing back the window or closing the audience display. Each answers whether it was done,
// and why not.
class TClockRequests {
public:
    // Why a request is refused while a dialog of the clock is open: the dialog works on a copy
    // of the settings, and a change made meanwhile would be lost on its OK.
    static constexpr const char* kDialogOpen = "a dialog of the clock is open";

    virtual ~TClockRequests() = default;

    virtual TApplyResult Request(const TLaunchOptions& options) = 0;
    virtual TApplyResult Unfold() = 0;
    virtual TApplyResult CloseAudience() = 0;
};
