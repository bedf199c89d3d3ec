/*
 * Gives the lowercase word for a synchronisation state; a value outside the enumerators also reads
 * "unknown".
 */
#include "core/ClockSync.h"

const char* ClockSyncName(TClockSync sync) {
    switch (sync) {
        case TClockSync::Yes:
            return "yes";
        case TClockSync::No:
            return "no";
        case TClockSync::Unknown:
            break;
    }
    return "unknown";
}
