/*
 * Switches one address window between shown and hidden; it is made on the first opening and
 * reused, so whether it is visible, not whether it exists, decides what Toggle does.
 */
#include "weblink/WebLinkPresence.h"

#include <QShortcut>
#include <QWidget>

#include "weblink/WebLinkWindow.h"

TWebLinkPresence::TWebLinkPresence(TWebSwitch& web, QWidget* mainWindow, QObject* parent)
    : QObject(parent), web_(web) {
    connect(new QShortcut(Qt::Key_F6, mainWindow), &QShortcut::activated, this,
            &TWebLinkPresence::Toggle);
}

// Defined here, where TWebLinkWindow is complete, as unique_ptr's deleter needs.
TWebLinkPresence::~TWebLinkPresence() = default;

void TWebLinkPresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TWebLinkPresence::Open() {
    if (!window_) {
        window_ = std::make_unique<TWebLinkWindow>(web_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TWebLinkPresence::Close() {
    if (window_) {
        // Only hides the window, so the pointer stays valid.
        window_->close();
    }
}

bool TWebLinkPresence::IsOpen() const {
    return window_ && window_->isVisible();
}

TWebLinkWindow* TWebLinkPresence::Window() const {
    return window_.get();
}
