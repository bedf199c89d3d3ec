#pragma once

#include "exam/ExamWindow.h"
#include "widgets/ToolWindowPresence.h"

class TExamBoard;

// The exam window on the board, opened and closed by F8 in the main window and by F8 or Escape
// in itself.
using TExamPresence = TToolWindowPresence<TExamWindow, TExamBoard, Qt::Key_F8>;
