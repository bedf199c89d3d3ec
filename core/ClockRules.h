#pragma once

#include "core/DateTime.h"

// The ranges the limit, the warning leads and the start are held to, wherever they come from:
// the settings file, the command line or the dialogs.

// The limit runs from 0:00, no limit at all, to 72:00.
constexpr int kMaxLimitHours = 72;
constexpr int kMaxLimitMinutes = 59;

// A warning comes this many minutes before the end.
constexpr int kMinLead = 1;
constexpr int kMaxLead = 60;

constexpr bool LimitHoursInRange(int hours) {
    return hours >= 0 && hours <= kMaxLimitHours;
}

// The longest limit is whole hours.
constexpr bool LimitTakesMinutes(int hours) {
    return hours < kMaxLimitHours;
}

constexpr bool LimitInRange(int hours, int minutes) {
    return LimitHoursInRange(hours) && minutes >= 0 && minutes <= kMaxLimitMinutes &&
           (LimitTakesMinutes(hours) || minutes == 0);
}

constexpr bool LeadInRange(int minutes) {
    return minutes >= kMinLead && minutes <= kMaxLead;
}

// The yellow warning never begins later than the red one.
constexpr bool LeadsInOrder(int yellow, int red) {
    return yellow >= red;
}

// Whether a start lies within one day of the launch, either side. Compared in whole
// milliseconds, so that exactly one day counts as within the day.
bool StartWithinDayOf(TDateTime launch, TDateTime moment);
