#pragma once

#include "programme/ProgrammeWindow.h"
#include "widgets/ToolWindowPresence.h"

class TProgrammeRunner;

// The programme window on the runner, opened and closed by F9 in the main window and by F9 in
// itself; kept while closed so that its undo history stays. Being a window of its own, the main
// window's Ctrl+A and Ctrl+Q do not act in it.
using TProgrammePresence = TToolWindowPresence<TProgrammeWindow, TProgrammeRunner, Qt::Key_F9>;
