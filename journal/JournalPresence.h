#pragma once

#include "journal/JournalDesk.h"
#include "journal/JournalWindow.h"
#include "widgets/ToolWindowPresence.h"

// The journal window, opened and closed by F4 in the main window and by F4 or Escape in itself.
using TJournalPresence = TToolWindowPresence<TJournalWindow, TJournalDesk, Qt::Key_F4>;
