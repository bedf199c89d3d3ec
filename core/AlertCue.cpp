/*
 * Maps a change of look to its cue, judged by the look entered alone, so going back from red to
 * yellow still gives Yellow.
 */
#include "core/AlertCue.h"

TAlertCue CueOf(TStatusStyle from, TStatusStyle to) {
    if (from == to) {
        return TAlertCue::None;
    }
    switch (to) {
        case ssYellow:
            return TAlertCue::Yellow;
        case ssRed:
            return TAlertCue::Red;
        case ssOvertime:
            return TAlertCue::End;
        case ssNormal:
        case ssWaiting:
            break;
    }
    return TAlertCue::None;
}
