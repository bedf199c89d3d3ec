/*
 * Runs the settings, start time and version dialogs modally and keeps track of one help window. A
 * dialog that can change the clock lives in an inner block: its values are copied out there, and
 * only an accepted result goes on to Request after the block. The help window is not modal and
 * stays open beside the main window.
 */
#include "window/DialogLauncher.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMainWindow>

#include "core/JournalEntry.h"
#include "desktop/FramePlacement.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/TimeAlterDlg.h"
#include "dialogs/VersionDlg.h"
#include "model/ClockModel.h"
#include "model/ClockRequests.h"
#include "model/SettingsStore.h"
#include "window/HelpViewer.h"
#include "window/TrayPresence.h"

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "pavrelo.dialogs")

}  // namespace

TDialogLauncher::TDialogLauncher(QMainWindow* window, const TClockModel& model,
                                 TSettingsStore& store, TClockRequests& requests,
                                 TTrayPresence& tray)
    : window_(window), model_(model), store_(store), requests_(requests), tray_(tray) {}

bool TDialogLauncher::DialogOpen() {
    // Any modal widget of the application counts, a message box included.
    return QApplication::activeModalWidget() != nullptr;
}

void TDialogLauncher::OpenSettings() {
    TClockSettings& settings = store_.Record();
    TClockSettings edited;
    int result = QDialog::Rejected;
    {
        // Declared before the dialog, so it is released only after the dialog is destroyed.
        const auto trayMenuLock = tray_.LockMenu();
        TSettingForm dialog(window_, settings, QString::fromStdString(model_.Clock().LaunchText()));
        PlaceStoredFrame(&dialog, settings.SettingLeft, settings.SettingTop);
        result = dialog.exec();
        // The position goes straight into the store's record, after a cancel as well; the record
        // is saved when the main window closes.
        settings.SettingLeft = dialog.pos().x();
        settings.SettingTop = dialog.pos().y();
        edited = dialog.Result();
    }
    if (result == QDialog::Accepted) {
        TLaunchOptions options;
        options.settingsEdit = edited;
        Request(options);
    }
}

void TDialogLauncher::OpenStartTime() {
    TDateTime chosen = model_.Clock().StartTime();
    int result = QDialog::Rejected;
    {
        const auto trayMenuLock = tray_.LockMenu();
        TTimeAlterForm dialog(window_, chosen, model_.Clock().LaunchTime(), model_.Time());
        result = dialog.exec();
        // Read while the dialog still exists; after a cancel the value is not used.
        chosen = dialog.ChosenStart();
    }
    if (result == QDialog::Accepted) {
        TLaunchOptions options;
        options.startAt = chosen;
        Request(options);
    }
}

// The dialog checked its values by the same rules, so a refusal here is a fault of the program.
void TDialogLauncher::Request(const TLaunchOptions& options) {
    // The caller's options are const, so the origin is marked on a copy.
    TLaunchOptions request = options;
    request.origin.source = JournalSource::kDialog;
    const TApplyResult applied = requests_.Request(request);
    if (!applied.ok) {
        qCWarning(lcDialogs) << "the dialog's change was refused:" << applied.error.c_str();
    }
}

void TDialogLauncher::OpenAbout() {
    const auto trayMenuLock = tray_.LockMenu();
    TVersionForm dialog(window_);
    dialog.exec();
}

void TDialogLauncher::ShowHelp() {
    // A viewer being closed is hidden until it is deleted; that one is not brought back.
    if (help_ && help_->isVisible()) {
        help_->raise();
        help_->activateWindow();
        return;
    }
    // Without a parent the viewer is a window of its own, which is why CloseHelp has to close it.
    help_ = new THelpViewer();
    help_->show();
}

void TDialogLauncher::CloseHelp() {
    // The QPointer is null before the first opening and again once the viewer is deleted.
    if (help_) {
        help_->close();
    }
}
