#pragma once

#include <string>

#include "core/AlertState.h"
#include "core/DateTime.h"

// What the period clock asks of the view that shows it.
class TPeriodView {
public:
    virtual ~TPeriodView() = default;

    // Shows, hides and stacks the panels from the settings.
    virtual void LayoutPanels() = 0;
    virtual void ShowStartClock(TDateTime start) = 0;
    virtual void ShowEndClock(TDateTime end) = 0;
    virtual void ShowCurrentClock(TDateTime now) = 0;
    virtual void ShowSpan(TDateTime span) = 0;
    // Shows the span slot and caption that the view flag selects.
    virtual void ShowViewMode() = 0;
    // Shows the half-day words exactly where the 12-hour clock needs them.
    virtual void ApplyHalfDayRule() = 0;
    // Enables the elapsed/remaining view commands.
    virtual void EnableSpanViewItems(bool enabled) = 0;
    // Checks the 12-hour or the 24-hour command.
    virtual void CheckClockItem(bool twelveHour) = 0;
    // Puts the first state icon up.
    virtual void ResetIcons() = 0;
    virtual void ApplyStyle(TStatusStyle style) = 0;
    virtual void ShowWarningBalloon(const std::string& text) = 0;
    virtual void WithdrawBalloon() = 0;
    virtual void UpdateTrayHint(TDateTime span, const std::string& sign) = 0;
};
