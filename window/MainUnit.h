#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

#include "core/LaunchOptions.h"
#include "core/PeriodClock.h"
#include "core/PeriodView.h"
#include "core/TextFormats.h"
#include "core/TickSchedule.h"
#include "core/TimeSource.h"
#include "model/SettingsStore.h"
#include "window/TrayPresence.h"

class QLabel;
class QSystemTrayIcon;
class TAlertAnnouncer;
class TAudiencePresence;
class TCuePlayer;
class THelpViewer;
class TTickTimer;

namespace Ui {
class TMainForm;
}

// The clock's only main window: three stacked panels that show the period, the menus, and
// the dialogs the commands open.
class TMainForm : public QMainWindow, public TPeriodView {
    Q_OBJECT

public:
    using TTrayProbe = TTrayPresence::TTrayProbe;

    // appDir is where the settings file lives, with its trailing separator. Without a tray
    // probe the desktop is asked whether it has a system tray. The clock ticks once a second
    // unless told otherwise.
    TMainForm(const TTimeSource& time, const QString& appDir, TTrayProbe trayAvailable = {},
              int tickIntervalMs = kTickIntervalMs, QWidget* parent = nullptr);
    ~TMainForm() override;

    const TClockSettings& Settings() const { return store_.Record(); }
    TPeriodClock& Clock() { return *clock_; }
    QSystemTrayIcon* TrayIcon() const { return tray_->Icon(); }
    QString SettingsPath() const { return store_.Path(); }
    int StateIconIndex() const { return tray_->StateIconIndex(); }
    bool IsFolded() const { return tray_->IsFolded(); }
    TAudiencePresence& Audience() const { return *audience_; }

    // What a second start asks of the running window.
    void BringToFront();
    // Why a request from outside is refused while a dialog runs: the dialog works on a copy of
    // the settings, and a change made meanwhile would be lost on its OK.
    static constexpr const char* kDialogOpen = "a dialog of the clock is open";
    static bool DialogOpen();
    // Applies what a command line or another program asks, as the dialogs and the commands
    // would; nothing changes while a dialog is open, or when a value is refused.
    TApplyResult ApplyLaunchOptions(const TLaunchOptions& options);
    void Fold();
    void Unfold();
    // The look last applied to the span display.
    TStatusStyle ShownStyle() const { return shownStyle_; }
    // The caption of the span display and the span as shown.
    QString Caption() const;
    QString ShownSpanText() const;

    // TPeriodView
    void LayoutPanels() override;
    void ShowStartClock(TDateTime start) override;
    void ShowEndClock(TDateTime end) override;
    void ShowCurrentClock(TDateTime now) override;
    void ShowSpan(TDateTime span) override;
    void ShowViewMode() override;
    void ApplyHalfDayRule() override;
    void EnableSpanViewItems(bool enabled) override;
    void CheckClockItem(bool twelveHour) override;
    void ResetIcons() override;
    void ApplyStyle(TStatusStyle style) override;
    void ShowWarningBalloon(const std::string& text) override;
    void WithdrawBalloon() override;
    void UpdateTrayHint(TDateTime span, const std::string& sign) override;

signals:
    // The alert just told to assistive technology.
    void alertAnnounced(const QString& text);
    // A tick or a replan has shown the period anew.
    void periodShown();

public slots:
    void TMmainTimer();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void ExitProgram();
    void ShowHelp();
    void MIViconClick();
    void PMIviewClick();
    void MIVpastClick();
    void MIVremainClick();
    void MIVt12Click();
    void MIVt24Click();
    void LprtimeClick();
    void OpenSettingsDialog();
    void OpenStartTimeDialog();
    void OpenAboutDialog();

private:
    void FormCreate();
    void FormClose();
    void ApplyDesignedFonts();
    void SetEndVisible(bool shown);
    TClockText ShowClock(TDateTime moment, bool withSeconds, QLabel* date, QLabel* clock,
                         QLabel* halfDay);
    void GiveCue(TStatusStyle style);

    std::unique_ptr<Ui::TMainForm> ui_;
    const TTimeSource& time_;
    TSettingsStore store_;
    std::unique_ptr<TPeriodClock> clock_;
    TTrayPresence* tray_ = nullptr;
    TTickTimer* TMmain = nullptr;
    TAlertAnnouncer* announcer_ = nullptr;
    TAudiencePresence* audience_ = nullptr;
    TCuePlayer* cues_ = nullptr;
    TStatusStyle shownStyle_ = ssNormal;
    QPointer<THelpViewer> helpLaunch_;
    bool closed_ = false;
};
