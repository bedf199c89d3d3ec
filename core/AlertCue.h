#pragma once

#include "core/AlertState.h"

// The moments a room is told of beyond the looks: the warnings and the end.
enum class TAlertCue { None, Yellow, Red, End };

// The cue of a change of look. A look applied again (a replan inside the same phase) is no new
// moment, and neither is a return to the plain or waiting looks.
TAlertCue CueOf(TStatusStyle from, TStatusStyle to);
