#pragma once

#include <optional>
#include <string>

#include "core/AlertState.h"
#include "core/ClockSettings.h"
#include "core/DateTime.h"
#include "core/PeriodView.h"
#include "core/TimeSource.h"

// One timed period: its planned moments, the two displayed spans and the alert state, moved on
// by a tick.
class TPeriodClock {
public:
    // How long a warning balloon stays up: this many new seconds of the shown clock, so that
    // the time is the same however often the clock ticks, and a wall clock set back cannot
    // keep a balloon up.
    static constexpr int kBalloonSeconds = 20;

    TPeriodClock(const TTimeSource& time, TClockSettings& settings, TPeriodView& view);

    TDateTime StartTimeOf(TDateTime moment) const;
    // The end of a period from the start, moved on by the stops that have ended.
    TDateTime EndTimeOf(TDateTime start) const;
    TDateTime WarnTimeOf(int minutes) const;

    void Plan();
    void Replan();
    void Tick();

    // Moves the start of the period and plans it anew from there.
    void MoveStart(TDateTime start);
    // Takes the ten options the settings dialog edits, plans anew and lays the panels out.
    void ApplyOptions(const TClockSettings& edited);
    // Takes the ten options and a new start at once, plans anew once and lays the panels out:
    // the new options never meet the old start, whose plan may already have ended. A limit to
    // the second ends the period that many seconds after the start for as long as the settings'
    // limit is that span rounded up to whole minutes; without one the settings' limit rules.
    void ApplyOptionsAndStart(const TClockSettings& edited, TDateTime start,
                              std::optional<int> exactLimitSeconds = {});
    // Shows elapsed (true) or remaining time.
    void SetShowElapsed(bool showElapsed);
    // Switches between elapsed and remaining time, where the period has a limit to count to.
    void ToggleShownSpan();
    void SetTwelveHour(bool twelveHour);

    // Stops the clock at the current second, as for a fire alarm: the span and the alert state
    // stay as they were then, and only the current time moves on. Refused while stopped and
    // before the period has started, saying why.
    bool Stop(std::string& refusal);
    // Runs the stopped clock again, the end and both warnings moved on by the stop's length.
    bool Resume(std::string& refusal);
    // Takes up the stops recorded before a restart: the time stopped by the stops that ended,
    // and when the running one began, if the clock was stopped. Ticks once.
    void RestoreStops(TDateTime stoppedBefore, std::optional<TDateTime> stopBegan);
    bool Stopped() const { return stopBegan_.has_value(); }
    // When the running stop began; meaningful while stopped.
    TDateTime StoppedSince() const { return stopBegan_.value_or(0); }
    // The time stopped in the period so far, the running stop up to now included.
    TDateTime StoppedTotal() const;
    // The time stopped by the stops that have ended.
    TDateTime StoppedBefore() const;

    // The span the display shows: elapsed or remaining, as the view flag says.
    TDateTime ShownSpan() const;
    // When the program was started, as the settings dialog shows it.
    std::string LaunchText() const;

    TDateTime LaunchTime() const { return launchTime_; }
    TDateTime NowTime() const { return nowTime_; }
    TDateTime StartTime() const { return startTime_; }
    TDateTime EndTime() const { return endTime_; }
    TDateTime YellowTime() const { return yellowTime_; }
    TDateTime RedTime() const { return redTime_; }
    TDateTime Elapsed() const { return elapsed_; }
    TDateTime Remaining() const { return remaining_; }
    bool NoLimit() const { return noLimit_; }
    bool ThresholdsValid() const { return thresholdsValid_; }
    TAlertState State() const { return state_; }
    // The seconds a balloon has been up.
    int BalloonTicks() const { return balloonTicks_; }

private:
    enum class TPhase { Before, Inside, After };

    TDateTime PlannedEndOf(TDateTime start) const;
    int RunningStopSeconds() const;
    void ClearStops();
    void SetStart(TDateTime start);
    bool ExactLimitRules() const;
    void PlanWarnings();
    void ApplyLimitToView();
    bool WarningsOn() const;
    TPhase PhaseOf(TDateTime t) const;
    void Advance(TDateTime moment);
    void EnterPeriod();
    void CheckWarnings();
    void Notice(TStatusStyle style, TAlertState state);
    void CountDown(TAlertState next);
    void GoOver();
    void SpansWaiting();
    void SpansInside();
    void SpansOver();
    const char* HintSign() const;

    const TTimeSource& time_;
    TClockSettings& settings_;
    TPeriodView& view_;
    TDateTime launchTime_ = 0;
    TDateTime nowTime_ = 0;
    TDateTime startTime_ = 0;
    TDateTime endTime_ = 0;
    TDateTime yellowTime_ = 0;
    TDateTime redTime_ = 0;
    TDateTime elapsed_ = 0;
    TDateTime remaining_ = 0;
    bool noLimit_ = false;
    bool thresholdsValid_ = false;
    TAlertState state_ = asReset;
    std::optional<int> exactLimitSeconds_;
    int balloonTicks_ = 0;
    TDateTime balloonSecond_ = 0;  // the shown second the balloon count last moved on
    // The moment the period is seen at: the last tick's, or the stop's while stopped.
    TDateTime seenAt_ = 0;
    std::optional<TDateTime> stopBegan_;
    int stoppedSeconds_ = 0;  // by the stops that have ended
};
