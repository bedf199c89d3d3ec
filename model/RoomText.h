#pragma once

#include <QString>

#include "core/LaunchOptions.h"

// The longest exam detail taken (the centre, the subject, the paper), in characters: one line
// on the room's display.
inline constexpr int kMaxExamDetailLength = 100;

// The longest note for the journal taken, in characters.
inline constexpr int kMaxNoteLength = 500;

// Whether a text for the room's display would be taken: no control characters (white space is
// shown as single spaces), and at most maxLength characters as shown. A refusal names the option
// the text came as.
TApplyResult CheckRoomText(const char* option, const QString& text, int maxLength);

// Whether a note for the journal would be taken: some text, by the same rules, as --note.
TApplyResult CheckNote(const QString& text);
