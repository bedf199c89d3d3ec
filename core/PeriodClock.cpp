#include "PeriodClock.h"

#include <algorithm>

#include "TextFormats.h"

TPeriodClock::TPeriodClock(const TTimeSource& time, TClockSettings& settings, TPeriodView& view)
    : LaunchTime(CurrentTime(time)), time_(time), settings_(settings), view_(view) {}

TDateTime TPeriodClock::StartTimeOf(TDateTime moment) const {
    return TruncateTime(moment, true);
}

TDateTime TPeriodClock::EndTimeOf(TDateTime start) const {
    const TDateTime limit = (settings_.limith + settings_.limitm * (1.0 / 60)) * (1.0 / 24);
    return TruncateTime(start + limit, true);
}

TDateTime TPeriodClock::WarnTimeOf(int minutes) const {
    return TruncateTime(EndTime - minutes * (1.0 / 60) * (1.0 / 24), true);
}

void TPeriodClock::Plan() {
    view_.LayoutPanels();
    NowTime = CurrentTime(time_);
    StartTime = StartTimeOf(NowTime);
    EndTime = EndTimeOf(StartTime);
    Elapsed = NowTime - StartTime;
    Remaining = EndTime - NowTime;
    view_.ShowStartClock(StartTime);
    view_.ShowEndClock(EndTime);
    view_.ShowCurrentClock(NowTime);
    PlanWarnings();
    ApplyLimitToView();
    view_.CheckClockItem(settings_.TwelveHour);
    view_.ApplyHalfDayRule();
    settings_.LaunchText = LaunchText(LaunchTime);
}

void TPeriodClock::Replan() {
    EndTime = EndTimeOf(StartTime);
    PlanWarnings();
    view_.ShowEndClock(EndTime);
    ApplyLimitToView();
    view_.ResetIcons();
    State = asReset;
    view_.WithdrawBalloon();
    Tick();
}

void TPeriodClock::PlanWarnings() {
    YellowTime = WarnTimeOf(settings_.warnyllw);
    RedTime = WarnTimeOf(settings_.warnred);
    ThresholdsValid = StartTime <= RedTime && RedTime < EndTime && StartTime <= YellowTime &&
                      YellowTime < EndTime;
}

void TPeriodClock::ApplyLimitToView() {
    NoLimit = settings_.limith == 0 && settings_.limitm == 0;
    if (NoLimit) {
        settings_.ShowElapsed = true;
    }
    view_.EnableSpanViewItems(!NoLimit);
    view_.ShowViewMode();
}

TDateTime TPeriodClock::ShownSpan() const {
    return settings_.ShowElapsed ? Elapsed : Remaining;
}

void TPeriodClock::Tick() {
    NowTime = CurrentTime(time_);
    view_.ShowCurrentClock(NowTime);
    Advance(PhaseOf(NowTime));
    const TDateTime shown = ShownSpan();
    view_.ShowSpan(shown);
    view_.UpdateTrayHint(shown, HintSign());
}

bool TPeriodClock::WarningsOn() const {
    return !NoLimit && settings_.warning && ThresholdsValid;
}

TPeriodClock::TPhase TPeriodClock::PhaseOf(TDateTime t) const {
    if (t < StartTime) {
        return TPhase::Before;
    }
    return t <= EndTime ? TPhase::Inside : TPhase::After;
}

void TPeriodClock::Advance(TPhase phase) {
    if (State == asOvertime) {
        SpansOver();
        return;
    }
    if (State == asReset || State == asWaiting) {
        if (phase == TPhase::Before) {
            if (State == asReset) {
                State = asWaiting;
                view_.ApplyStyle(ssWaiting);
            }
            SpansWaiting();
        } else if (phase == TPhase::Inside) {
            SpansInside();
            EnterPeriod();
        } else {
            GoOver();
        }
        return;
    }
    // Inside the period the clock set back before the start changes nothing.
    if (phase == TPhase::Before) {
        return;
    }
    if (phase == TPhase::After) {
        // A balloon may still be up when the wall clock jumps past the end.
        if (State == asYellowNotice || State == asRedNotice) {
            view_.WithdrawBalloon();
        }
        GoOver();
        return;
    }
    switch (State) {
        case asRunning:
            SpansInside();
            CheckWarnings();
            break;
        case asYellowNotice:
            SpansInside();
            if (WarningsOn() && RedTime <= NowTime) {
                view_.WithdrawBalloon();
                Notice(ssRed, asRedNotice);
            } else {
                CountDown(asYellow);
            }
            break;
        case asYellow:
            SpansInside();
            if (WarningsOn() && RedTime <= NowTime) {
                Notice(ssRed, asRedNotice);
            }
            break;
        case asRedNotice:
            if (WarningsOn()) {
                CountDown(asRed);
            }
            SpansInside();
            break;
        default:
            SpansInside();
            break;
    }
}

void TPeriodClock::EnterPeriod() {
    State = asRunning;
    CheckWarnings();
    if (State == asRunning) {
        view_.ApplyStyle(ssNormal);
    }
}

void TPeriodClock::CheckWarnings() {
    if (!WarningsOn()) {
        return;
    }
    if (RedTime <= NowTime) {
        Notice(ssRed, asRedNotice);
    } else if (YellowTime <= NowTime) {
        Notice(ssYellow, asYellowNotice);
    }
}

void TPeriodClock::Notice(TStatusStyle style, TAlertState state) {
    State = state;
    view_.ApplyStyle(style);
    view_.ShowWarningBalloon(BalloonText(Remaining));
    BalloonTicks = 0;
}

void TPeriodClock::CountDown(TAlertState next) {
    if (BalloonTicks < kBalloonTicks && ++BalloonTicks == kBalloonTicks) {
        State = next;
        view_.WithdrawBalloon();
    }
}

void TPeriodClock::GoOver() {
    State = asOvertime;
    view_.ApplyStyle(NoLimit ? ssNormal : ssOvertime);
    SpansOver();
}

void TPeriodClock::SpansWaiting() {
    Elapsed = StartTime - NowTime;
    Remaining = EndTime - NowTime;
}

void TPeriodClock::SpansInside() {
    Elapsed = NowTime - StartTime;
    Remaining = EndTime - NowTime;
}

void TPeriodClock::SpansOver() {
    // The wall clock may have been set back after the end; a span is never shown negative.
    Elapsed = std::max(0.0, NowTime - StartTime);
    Remaining = std::max(0.0, NowTime - EndTime);
}

const char* TPeriodClock::HintSign() const {
    if (State == asWaiting && settings_.ShowElapsed) {
        return "-";
    }
    if (State == asOvertime && !settings_.ShowElapsed) {
        return "+";
    }
    return "";
}
