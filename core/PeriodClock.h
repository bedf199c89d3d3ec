#pragma once

#include "AlertState.h"
#include "ClockSettings.h"
#include "DateTime.h"
#include "PeriodView.h"
#include "TimeSource.h"

// One timed period: its planned moments, the two displayed spans and the alert state, moved on
// by a tick four times a second.
class TPeriodClock {
public:
    static constexpr int kBalloonTicks = 80;

    TPeriodClock(const TTimeSource& time, TClockSettings& settings, TPeriodView& view);

    TDateTime StartTimeOf(TDateTime moment) const;
    TDateTime EndTimeOf(TDateTime start) const;
    TDateTime WarnTimeOf(int minutes) const;

    void Plan();
    void Replan();
    void Tick();

    // The span the display shows: elapsed or remaining, as the view flag says.
    TDateTime ShownSpan() const;

    TDateTime LaunchTime = 0;
    TDateTime NowTime = 0;
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TDateTime YellowTime = 0;
    TDateTime RedTime = 0;
    TDateTime Elapsed = 0;
    TDateTime Remaining = 0;
    bool NoLimit = false;
    bool ThresholdsValid = false;
    TAlertState State = asReset;
    int BalloonTicks = 0;

private:
    enum class TPhase { Before, Inside, After };

    void PlanWarnings();
    void ApplyLimitToView();
    bool WarningsOn() const;
    TPhase PhaseOf(TDateTime t) const;
    void Advance(TPhase phase);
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
};
