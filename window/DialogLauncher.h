#pragma once

#include <QPointer>

class QMainWindow;
class TClockModel;
class THelpViewer;
class TSettingsStore;
class TTrayPresence;

// Opens the main window's dialogs and its help. Each dialog works on values and hands its
// result back; the tray's commands are taken away while it runs, and its result is applied to
// the clock once the dialog is gone.
class TDialogLauncher {
public:
    // Each outlives the launcher.
    TDialogLauncher(QMainWindow* window, TClockModel& model, TSettingsStore& store,
                    TTrayPresence& tray);

    // Whether a dialog of the clock is open.
    static bool DialogOpen();
    void OpenSettings();
    void OpenStartTime();
    void OpenAbout();
    void ShowHelp();
    void CloseHelp();

private:
    QMainWindow* window_;
    TClockModel& model_;
    TSettingsStore& store_;
    TTrayPresence& tray_;
    QPointer<THelpViewer> help_;
};
