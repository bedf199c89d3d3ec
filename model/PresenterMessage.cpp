#include "model/PresenterMessage.h"

TPresenterMessage::TPresenterMessage(QObject* parent) : QObject(parent) {}

TApplyResult TPresenterMessage::Check(const QString& text) {
    if (text.simplified().size() > kMaxLength) {
        return {false, "--message takes at most " + std::to_string(kMaxLength) + " characters"};
    }
    return {};
}

TApplyResult TPresenterMessage::Show(const QString& text, bool flashing) {
    TApplyResult fits = Check(text);
    if (!fits.ok) {
        return fits;
    }
    const QString shown = text.simplified();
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
