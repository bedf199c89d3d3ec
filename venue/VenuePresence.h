#pragma once

#include "model/VenueRooms.h"
#include "venue/VenueWindow.h"
#include "widgets/ToolWindowPresence.h"

// The venue's overview, opened and closed by F3 in the main window and by F3 or Escape in itself.
using TVenuePresence = TToolWindowPresence<TVenueWindow, const TVenueRooms, Qt::Key_F3>;
