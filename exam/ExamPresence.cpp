/*
 * F8 in the main window runs Toggle, which picks Open or Close by whether the window is visible,
 * not whether it exists, since closing only hides it and leaves window_ set.
 */
#include "exam/ExamPresence.h"

#include <QShortcut>
#include <QWidget>

#include "exam/ExamWindow.h"

TExamPresence::TExamPresence(TExamBoard& board, QWidget* mainWindow, QObject* parent)
    : QObject(parent), board_(board) {
    connect(new QShortcut(Qt::Key_F8, mainWindow), &QShortcut::activated, this,
            &TExamPresence::Toggle);
}

// Defined here, where TExamWindow is complete, as unique_ptr needs to delete it.
TExamPresence::~TExamPresence() = default;

void TExamPresence::Toggle() {
    if (IsOpen()) {
        Close();
    } else {
        Open();
    }
}

void TExamPresence::Open() {
    if (!window_) {
        window_ = std::make_unique<TExamWindow>(board_);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TExamPresence::Close() {
    if (window_) {
        window_->close();
    }
}

bool TExamPresence::IsOpen() const {
    return window_ && window_->isVisible();
}

TExamWindow* TExamPresence::Window() const {
    return window_.get();
}
