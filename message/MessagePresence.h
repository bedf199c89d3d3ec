#pragma once

#include <QObject>
#include <memory>

class QWidget;
class TMessageWindow;
class TPresenterMessage;

// The message window as the program sees it: made the first time it is asked for, opened and
// closed by F7 in the main window (a key in no menu) and by F7 or Escape in itself, and kept
// while closed so that a message half typed stays. It is a window of its own, not the main
// window's child, so that the main window's keys do not act in it.
class TMessagePresence : public QObject {
    Q_OBJECT

public:
    // The message and the main window outlive the presence.
    TMessagePresence(TPresenterMessage& message, QWidget* mainWindow, QObject* parent = nullptr);
    ~TMessagePresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    // Nothing until it was first opened.
    TMessageWindow* Window() const;

private:
    TPresenterMessage& message_;
    std::unique_ptr<TMessageWindow> window_;
};
