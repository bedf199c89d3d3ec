#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>
#include <optional>

#include "model/ClockModel.h"
#include "window/TrayPresence.h"

class QLabel;
class QSystemTrayIcon;
class TAlertAnnouncer;
class TClockRequests;
class TDialogLauncher;
class TSettingsStore;

namespace Ui {
class TMainForm;
}

// The clock's only main window: three stacked panels that show what the clock model holds,
// the menus, and the dialogs the commands open.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    using TTrayProbe = TTrayPresence::TTrayProbe;

    // The model, the store and the requests outlive the window; the requests carry out what its
    // dialogs and view menu change, and are asked nothing before the window is shown. Without a
    // tray probe the desktop is asked whether it has a system tray.
    TMainForm(TClockModel& model, TSettingsStore& store, TClockRequests& requests,
              TTrayProbe trayAvailable = {}, QWidget* parent = nullptr);
    ~TMainForm() override;

    QSystemTrayIcon* TrayIcon() const { return tray_->Icon(); }
    int StateIconIndex() const { return tray_->StateIconIndex(); }
    bool IsFolded() const { return tray_->IsFolded(); }

    // What a second start asks of the running window.
    void BringToFront();
    void Fold();
    void Unfold();

signals:
    // The alert just told to assistive technology.
    void alertAnnounced(const QString& text);
    // F11, a key in no menu: the audience display is to open or close.
    void audienceToggled();
    // The window is closing; its settings are saved once this has been handled.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectCommands();
    void RequestView(std::optional<bool> showElapsed, std::optional<bool> twelveHour);
    void ConnectModel();
    void ApplyDesignedFonts();
    void ShowLayout();
    void ShowStart();
    void ShowEnd();
    void ShowCurrent();
    void ShowSpan();
    void ShowViewMode();
    void ShowStyle(TStatusStyle style);
    void ShowClock(const TClockModel::TShownClock& shown, QLabel* date, QLabel* clock,
                   QLabel* halfDay);
    void FormClose();

    std::unique_ptr<Ui::TMainForm> ui_;
    TClockModel& model_;
    TSettingsStore& store_;
    TClockRequests& requests_;
    TTrayPresence* tray_ = nullptr;
    TAlertAnnouncer* announcer_ = nullptr;
    std::unique_ptr<TDialogLauncher> dialogs_;
    bool closed_ = false;
};
