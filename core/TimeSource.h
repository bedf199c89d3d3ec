#pragma once

#include "core/DateTime.h"

// Where the clock reads the local wall-clock time; tests put a fake in its place.
class TTimeSource {
public:
    virtual ~TTimeSource() = default;

    // Local wall-clock time to the millisecond.
    virtual TDateTime LocalNow() const = 0;
};

// The local time in whole seconds, as every clock of the program shows it.
TDateTime CurrentTime(const TTimeSource& source);
