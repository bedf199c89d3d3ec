#pragma once

#include "message/MessageWindow.h"
#include "widgets/ToolWindowPresence.h"

class TPresenterMessage;

// The message window, opened and closed by F7 in the main window and by F7 or Escape in itself;
// kept while closed so that a message half typed stays.
using TMessagePresence = TToolWindowPresence<TMessageWindow, TPresenterMessage, Qt::Key_F7>;
