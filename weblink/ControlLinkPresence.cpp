#include "weblink/ControlLinkPresence.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

TControlLinkPresence::TControlLinkPresence(TWebSwitch& web, QObject* parent)
    : QObject(parent), web_(web) {}

TControlLinkPresence::~TControlLinkPresence() = default;

void TControlLinkPresence::OpenOver(QWidget* asking) {
    if (!window_) {
        window_ = std::make_unique<TControlLinkWindow>(web_);
    }
    PlaceOver(asking->window());
    window_->show();
    PlaceOver(asking->window());
    window_->raise();
    window_->activateWindow();
}

void TControlLinkPresence::Close() {
    if (window_) {
        window_->close();
    }
}

bool TControlLinkPresence::IsOpen() const {
    return window_ && window_->isVisible();
}

// Centred on the asking window and kept wholly on its screen. Placed before it is shown, so that
// it never comes up elsewhere, and again once shown, when it has made its content and its size.
void TControlLinkPresence::PlaceOver(const QWidget* asking) {
    QScreen* screen = asking->screen();
    window_->setScreen(screen);
    const QRect room = screen->availableGeometry();
    QRect frame(QPoint(), window_->frameGeometry().size().boundedTo(room.size()));
    frame.moveCenter(asking->frameGeometry().center());
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() - frame.height() + 1));
    window_->move(frame.topLeft());
}
