#pragma once

#include "console/ConsoleDesk.h"
#include "console/ConsoleWindow.h"
#include "widgets/ToolWindowPresence.h"

// The operator's console, opened and closed by F12 in the main window and on the audience
// display, and by F12 or Escape in itself; made only when first asked for.
using TConsolePresence = TToolWindowPresence<TConsoleWindow, TConsoleDesk, Qt::Key_F12>;
