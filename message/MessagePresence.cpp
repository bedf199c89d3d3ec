/*
 * F7 in the main window runs Toggle, which asks IsOpen whether to call Open or Close; the first
 * Open builds the window, and later ones show the same object again.
 */
#include "message/MessagePresence.h"

#include <QShortcut>
#include <QWidget>

#include "message/MessageWindow.h"

TMessagePresence::TMessagePresence(TPresenterMessage& message, QWidget* mainWindow, QObject* parent)
    : QObject(parent), message_(message) {
    connect(new QShortcut(Qt::Key_F7, mainWindow), &QShortcut::activated, this,
            &TMessagePresence::Toggle);
}

TMessagePresence::~TMessagePresence() = default;

void TMessagePresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TMessagePresence::Open() {
    if (!window_) {
        window_ = std::make_unique<TMessageWindow>(message_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TMessagePresence::Close() {
    if (window_) {
        // close() only hides the window, which is not set to delete itself, so window_ stays
        // valid.
        window_->close();
    }
}

bool TMessagePresence::IsOpen() const {
    return window_ && window_->isVisible();
}

TMessageWindow* TMessagePresence::Window() const {
    return window_.get();
}
