#pragma once

#include "core/AlertState.h"

// The state icon of each look, 1 to 5: the same number names the picture in the tray, on the
// window and to other programs.
int StateIconOf(TStatusStyle style);
