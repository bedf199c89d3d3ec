#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "core/AlertCue.h"
#include "core/LaunchOptions.h"
#include "core/PeriodClock.h"
#include "core/PeriodView.h"
#include "core/TickSchedule.h"
#include "core/TimeSource.h"

class TSettingsStore;
class TTickTimer;

// The clock as every view sees it: it drives the period clock, holds what is shown (the texts,
// the look, the balloon, the state and the end) and tells each change once, when it happens.
// Views read it and subscribe; none of them pushes to another.
class TClockModel : public QObject, public TPeriodView {
    Q_OBJECT

public:
    // A clock's date, time and half-day word as shown; the half-day word is empty on the
    // 24-hour clock.
    struct TShownClock {
        QString date;
        QString clock;
        QString halfDay;

        bool operator==(const TShownClock&) const = default;
    };

    // Which panels and parts of them are shown.
    struct TPanelLayout {
        bool startEndPanel = true;
        bool startDate = true;
        bool end = true;
        bool endDate = true;
        bool endHalfDay = false;
        bool halfDay = false;
        bool currentPanel = true;
        bool currentDate = true;
        bool spanPanel = true;

        bool operator==(const TPanelLayout&) const = default;
    };

    // The store's settings are read and validated already. The clock ticks once a second unless
    // told otherwise.
    TClockModel(const TTimeSource& time, TSettingsStore& store,
                int tickIntervalMs = kTickIntervalMs, QObject* parent = nullptr);
    ~TClockModel() override;

    // Plans the period and starts the ticks.
    void Start();
    // Stops the ticks for good, as the program closes.
    void Stop();
    void Tick();
    // Applies a request as the dialogs and the view menu would: one plan for the whole of it,
    // or nothing when a value is refused. Folding and the audience display are left to the
    // request's handler.
    TApplyResult Apply(const TLaunchOptions& options);
    // Starts a new period at start with the edited options, as the two dialogs' OKs in one; the
    // exact limit in seconds where it is not whole minutes.
    void ApplyPeriod(const TClockSettings& edited, TDateTime start,
                     std::optional<int> exactLimitSeconds);
    // Stops the period's clock now, or lets it run on with every moment ahead moved on by the
    // time it stood; or says why not.
    TApplyResult StopClock();
    TApplyResult ResumeClock();
    // The stops a run before this one recorded.
    void RestoreStops(TDateTime stoppedBefore, std::optional<TDateTime> stopBegan);

    // Read only: every change goes through the model's commands.
    const TPeriodClock& Clock() const { return *clock_; }
    // From before aboutToTick until ticked: what changes meanwhile belongs to one tick.
    bool Ticking() const { return ticking_; }
    const TClockSettings& Settings() const;
    const TTimeSource& Time() const { return time_; }

    const TPanelLayout& Layout() const { return layout_; }
    const TShownClock& StartClock() const { return start_; }
    const TShownClock& EndClock() const { return end_; }
    const TShownClock& CurrentClock() const { return current_; }
    const QString& Span() const { return span_; }
    const QString& Caption() const { return caption_; }
    bool ShowsElapsed() const { return showsElapsed_; }
    bool SpanSwitchable() const { return spanSwitchable_; }
    bool TwelveHour() const { return twelveHour_; }
    TStatusStyle Style() const { return style_; }
    // The state icon, 1 to 5.
    int Icon() const { return icon_; }
    // The warning balloon's text; empty while none is up.
    const QString& Balloon() const { return balloon_; }
    const QString& Hint() const { return hint_; }
    // The alert state by name, and the planned end as local ISO 8601 text (empty without a
    // limit): what other programs are told.
    const QString& StateName() const { return stateName_; }
    const QString& EndIso() const { return endIso_; }
    // One line for status bars.
    QString StatusLine() const;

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
    // Each tick, before the clock moves on: what starts by itself at this moment starts now.
    void aboutToTick();
    // Each tick, once the clock has moved on and shown all it changed.
    void ticked();
    void layoutChanged();
    void startChanged();
    void endChanged();
    void currentChanged();
    void spanChanged();
    // The caption, elapsed or remaining, whether that can be switched, the 12-hour clock.
    void viewModeChanged();
    void styleChanged(TStatusStyle style);
    void iconChanged(int icon);
    // A moment the room is told of beyond the look: a warning or the end.
    void cueGiven(TAlertCue cue);
    void balloonChanged();
    void hintChanged();
    // The alert state or the planned end, as other programs see them.
    void periodChanged();
    // The clock stopped or runs again.
    void stoppedChanged();

private:
    TShownClock Shown(TDateTime moment, bool withSeconds) const;
    TPanelLayout LayoutOfSettings() const;
    void SetLayout(const TPanelLayout& layout);
    void SetViewMode(const QString& caption, bool showsElapsed, bool switchable, bool twelveHour);
    void SetIcon(int icon);
    void SetBalloon(const QString& text);
    void NotePeriod();
    void NoteStopped();

    const TTimeSource& time_;
    TSettingsStore& store_;
    std::unique_ptr<TPeriodClock> clock_;
    TTickTimer* ticks_;
    bool ended_ = false;
    bool ticking_ = false;

    TPanelLayout layout_;
    TShownClock start_;
    TShownClock end_;
    TShownClock current_;
    QString span_;
    QString caption_;
    bool showsElapsed_ = true;
    bool spanSwitchable_ = true;
    bool twelveHour_ = false;
    // Whether the span's switch changed and waits to be told with the view mode that follows.
    bool viewModePending_ = false;
    TStatusStyle style_ = ssNormal;
    int icon_ = 1;
    QString balloon_;
    QString hint_;
    std::optional<TAlertState> notedState_;
    std::optional<TDateTime> notedEnd_;
    std::optional<bool> stopped_;
    QString stateName_;
    QString endIso_;
};
