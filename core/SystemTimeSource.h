#pragma once

#include "core/TimeSource.h"

// The machine's own clock in the local time zone.
class TSystemTimeSource : public TTimeSource {
public:
    TDateTime LocalNow() const override;
};
