/*
 * Takes, keeps and clears one message text, and emits changed() only when the shown text or its
 * flashing differs from before.
 */
#include "model/PresenterMessage.h"

#include "model/RoomText.h"

TPresenterMessage::TPresenterMessage(QObject* parent) : QObject(parent) {}

TApplyResult TPresenterMessage::Check(const QString& text) {
    return CheckRoomText("--message", text, kMaxLength);
}

TApplyResult TPresenterMessage::Show(const QString& text, bool flashing) {
    TApplyResult fits = Check(text);
    if (!fits.ok) {
        return fits;
    }
    const QString shown = text.simplified();
    // Text of white space alone simplifies to nothing, so nothing is left flashing.
    const bool flashes = flashing && !shown.isEmpty();
    if (shown == text_ && flashes == flashing_) {
        return {};
    }
    text_ = shown;
    flashing_ = flashes;
    emit changed();
    return {};
}

void TPresenterMessage::Clear() {
    Show(QString(), false);
}
