#pragma once

#include "weblink/WebLinkSubject.h"
#include "weblink/WebLinkWindow.h"
#include "widgets/ToolWindowPresence.h"

// The web page's address window on the web server's switch, opened and closed by F6 in the
// main window and by F6 or Escape in itself.
using TWebLinkPresence = TToolWindowPresence<TWebLinkWindow, TWebLinkSubject, Qt::Key_F6>;
