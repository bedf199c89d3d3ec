#pragma once

#include <QPointer>

struct TLaunchOptions;

class QMainWindow;
class TClockModel;
class TClockRequests;
class THelpViewer;
class TSettingsStore;
class TTrayPresence;

// Opens the main window's dialogs and its help. Each dialog works on values and hands its
// result back; the tray's commands are taken away while it runs, and its result is asked of the
// clock's requests, as any other program's change, once the dialog is gone.
class TDialogLauncher {
public:
    // Each outlives the launcher.
    TDialogLauncher(QMainWindow* window, const TClockModel& model, TSettingsStore& store,
                    TClockRequests& requests, TTrayPresence& tray);

    // Whether a dialog of the clock is open.
    static bool DialogOpen();
    void OpenSettings();
    void OpenStartTime();
    void OpenAbout();
    void ShowHelp();
    void CloseHelp();

private:
    void Request(const TLaunchOptions& options);

    QMainWindow* window_;
    const TClockModel& model_;
    TSettingsStore& store_;
    TClockRequests& requests_;
    TTrayPresence& tray_;
    QPointer<THelpViewer> help_;
};
