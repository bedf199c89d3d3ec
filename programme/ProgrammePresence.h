#pragma once

#include <QObject>
#include <memory>

class QWidget;
class TProgrammeRunner;
class TProgrammeWindow;

// The programme window as the program sees it: made the first time it is asked for, opened and
// closed by F9 in the main window (a key in no menu) and by F9 in itself, and kept while closed
// so that its undo history stays. It is a window of its own, not the main window's child, so
// that the main window's keys (Ctrl+A, Ctrl+Q) do not act in it.
class TProgrammePresence : public QObject {
    Q_OBJECT

public:
    // The runner and the main window outlive the presence.
    TProgrammePresence(TProgrammeRunner& runner, QWidget* mainWindow, QObject* parent = nullptr);
    ~TProgrammePresence() override;

    void Toggle();
    void Open();
    void Close();
    bool IsOpen() const;
    // Nothing until it was first opened.
    TProgrammeWindow* Window() const;

private:
    TProgrammeRunner& runner_;
    std::unique_ptr<TProgrammeWindow> window_;
};
