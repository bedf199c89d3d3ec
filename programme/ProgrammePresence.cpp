/*
 * Makes the programme window on first opening and from then on shows or hides that same one, with
 * F9 in the main window switching between the two.
 */
#include "programme/ProgrammePresence.h"

#include <QShortcut>
#include <QWidget>

#include "programme/ProgrammeWindow.h"

TProgrammePresence::TProgrammePresence(TProgrammeRunner& runner, QWidget* mainWindow,
                                       QObject* parent)
    : QObject(parent), runner_(runner) {
    connect(new QShortcut(Qt::Key_F9, mainWindow), &QShortcut::activated, this,
            &TProgrammePresence::Toggle);
}

// Defined here because unique_ptr needs the complete TProgrammeWindow to delete it, and the header
// only declares it.
TProgrammePresence::~TProgrammePresence() = default;

void TProgrammePresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TProgrammePresence::Open() {
    if (!window_) {
        window_ = std::make_unique<TProgrammeWindow>(runner_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TProgrammePresence::Close() {
    if (window_) {
        window_->close();
    }
}

bool TProgrammePresence::IsOpen() const {
    return window_ && window_->isVisible();
}

TProgrammeWindow* TProgrammePresence::Window() const {
    return window_.get();
}
