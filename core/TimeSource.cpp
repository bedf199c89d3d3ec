/*
 * Reads the source's local time and cuts it to whole seconds.
 */
#include "core/TimeSource.h"

TDateTime CurrentTime(const TTimeSource& source) {
    return TruncateTime(source.LocalNow(), false);
}
