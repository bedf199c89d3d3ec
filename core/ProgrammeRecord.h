#pragma once

#include <string>

#include "core/DateTime.h"

// The warning settings a programme's items fall back on where they have no leads of their own:
// the settings' own as they were when the programme was loaded.
struct TWarningDefaults {
    bool warning = false;
    int yellow = 10;
    int red = 5;

    bool operator==(const TWarningDefaults&) const = default;
};

// What the settings file records of a running programme, so that a clock stopped in the middle
// of one comes back on the same item, started at the same moment.
struct TProgrammeRecord {
    std::string file;      // empty: no programme
    int item = -1;         // the running item, 0-based; -1 while none has started
    TDateTime started = 0;     // when the running item started
    TDateTime plannedStart = 0;  // the first item's planned start, which the offset counts from
    TWarningDefaults defaults;

    bool operator==(const TProgrammeRecord&) const = default;
};
