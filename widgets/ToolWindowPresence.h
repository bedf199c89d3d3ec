#pragma once

#include <QObject>
#include <QShortcut>
#include <QWidget>
#include <memory>

// A tool window as the program sees it: made the first time it is asked for, opened and closed
// by its key in the main window (a key in no menu) and in any other window it is told to listen
// on, and kept while closed so that what it holds stays. It is a window of its own, not the main
// window's child, so that the main window's keys do not act in it. Each folder names its window,
// what the window shows and its key.
template <typename TToolWindow, typename TSubject, Qt::Key kKey>
class TToolWindowPresence : public QObject {
public:
    using TWindow = TToolWindow;
    static constexpr Qt::Key kToggleKey = kKey;

    // What the window shows and the main window outlive the presence.
    TToolWindowPresence(TSubject& subject, QWidget* mainWindow, QObject* parent = nullptr)
        : QObject(parent), subject_(subject) {
        ListenOn(mainWindow);
    }

    // The key acts while that window is the active one too; the key goes with the window.
    void ListenOn(QWidget* window) {
        connect(new QShortcut(kToggleKey, window), &QShortcut::activated, this,
                &TToolWindowPresence::Toggle);
    }

    void Toggle() {
        if (IsOpen()) {
            Close();
        } else {
            Open();
        }
    }

    void Open() {
        if (!window_) {
            window_ = std::make_unique<TToolWindow>(subject_);
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

    void Close() {
        if (window_) {
            window_->close();
        }
    }

    bool IsOpen() const { return window_ && window_->isVisible(); }

    // Nothing until it was first opened.
    TToolWindow* Window() const { return window_.get(); }

private:
    TSubject& subject_;
    std::unique_ptr<TToolWindow> window_;
};
