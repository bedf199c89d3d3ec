#pragma once

#include <QObject>
#include <memory>

class QWidget;
class TExamBoard;
class TExamWindow;

// The exam window as the program sees it: made the first time it is asked for, opened and
// closed by F8 in the main window (a key in no menu) and by F8 or Escape in itself, and kept
// while closed. It is a window of its own, not the main window's child, so that the main
// window's keys do not act in it.
class TExamPresence : public QObject {
    Q_OBJECT

public:
    // The board and the main window outlive the presence.
    TExamPresence(TExamBoard& board, QWidget* mainWindow, QObject* parent = nullptr);
    ~TExamPresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    // Nothing until it was first opened.
    TExamWindow* Window() const;

private:
    TExamBoard& board_;
    std::unique_ptr<TExamWindow> window_;
};
