#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ClockSettings.h"
#include "PeriodClock.h"
#include "PeriodView.h"
#include "TimeSource.h"

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TBalloonNotifier;
class THelpViewer;

namespace Ui {
class TMainForm;
}

// The clock's only main window: three stacked panels, the menus and the tray icon.
class TMainForm : public QMainWindow, public TPeriodView {
    Q_OBJECT

public:
    // Whether a system tray is there to fold the window into.
    using TTrayProbe = std::function<bool()>;

    // appDir is where the settings file lives, with its trailing separator. Without a tray
    // probe the desktop is asked.
    TMainForm(const TTimeSource& time, const QString& appDir, TTrayProbe trayAvailable = {},
              QWidget* parent = nullptr);
    ~TMainForm() override;

    TClockSettings& Settings() { return settings_; }
    TPeriodClock& Clock() { return *clock_; }
    QSystemTrayIcon* TrayIcon() const { return TImain; }
    QString SettingsPath() const { return settingsPath_; }
    int StateIconIndex() const { return iconIndex_; }
    bool IsFolded() const;

    // What a second start asks of the running window.
    void BringToFront();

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

    static constexpr QRect HotRect{QPoint(3, 3), QPoint(124, 76)};

signals:
    // The alert just told to assistive technology.
    void alertAnnounced(const QString& text);

public slots:
    void TMmainTimer();
    void ExitProgram();
    void ShowHelp();
    void MIViconClick();
    void PMIviewClick();
    void MIVpastClick();
    void MIVremainClick();
    void MIVt12Click();
    void MIVt24Click();
    void LprtimeClick();
    void PstendDblClick();
    void OpenSettingsDialog();
    void OpenStartTimeDialog();
    void OpenAboutDialog();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    void BuildTrayIcon();
    void ConnectCommands();
    void ApplyDesignedFonts();
    void DescribeForAssistiveTechnology();
    // Tells assistive technology once when the display turns yellow, red or overtime.
    void AnnounceStyle(TStatusStyle style);
    void LoadStateIcons();
    void SetStateIcon(int index);
    void WithdrawShownNotice();
    void SetEndVisible(bool shown);
    void ShowClock(TDateTime moment, bool withSeconds, QLabel* date, QLabel* clock,
                   QLabel* halfDay);
    void SetTwelveHour(bool twelveHour);
    void ScheduleNextTick();
    void UpdatePstendCursor(const QPoint& position);
    std::array<QLabel*, 4> StartLabels() const;
    // Opens a dialog modally with the tray menu taken away meanwhile; returns its result.
    template <typename Dialog, typename... Args>
    int RunDialog(const std::function<void(Dialog&)>& before,
                  const std::function<void(Dialog&)>& after, Args&&... args);

    std::unique_ptr<Ui::TMainForm> ui_;
    const TTimeSource& time_;
    TTrayProbe trayAvailable_;
    QString settingsPath_;
    TClockSettings settings_;
    std::unique_ptr<TPeriodClock> clock_;
    std::array<int, 3> designedHeights_{};
    std::array<QIcon, 5> StateIcons;
    int iconIndex_ = 0;
    QString balloonText_;
    QTimer* TMmain = nullptr;
    QSystemTrayIcon* TImain = nullptr;
    QMenu* PMpavrelo = nullptr;
    TBalloonNotifier* notifier_ = nullptr;
    QPointer<THelpViewer> helpLaunch_;
    bool closed_ = false;
    bool minimizedFold_ = false;
};
