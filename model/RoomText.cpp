/*
 * Tests texts against the room's rules and returns a refusal that begins with the option's name,
 * or a default result when none is broken.
 */
#include "model/RoomText.h"

#include <algorithm>
#include <string>

namespace {

bool HoldsControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        // Tabs and line breaks are control characters too, but pass as white space.
        return c.category() == QChar::Other_Control && !c.isSpace();
    });
}

}  // namespace

TApplyResult CheckRoomText(const char* option, const QString& text, int maxLength) {
    if (HoldsControlCharacter(text)) {
        return {false, std::string(option) + " takes no control characters"};
    }
    // Measured as shown: "a   b" counts as 3.
    if (text.simplified().size() > maxLength) {
        return {false, std::string(option) + " takes at most " + std::to_string(maxLength) +
                           " characters"};
    }
    return {};
}

TApplyResult CheckNote(const QString& text) {
    if (text.trimmed().isEmpty()) {
        return {false, "--note wants a text"};
    }
    return CheckRoomText("--note", text, kMaxNoteLength);
}
