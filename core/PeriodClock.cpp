#include "core/PeriodClock.h"

#include <algorithm>

#include "core/TextFormats.h"

namespace {

constexpr double kSecondsPerDay = 86'400;

// The moment that many seconds later, encoded again from its parts as every moment the clock
// compares is.
TDateTime Later(TDateTime moment, int seconds) {
    return seconds == 0 ? moment : TruncateTime(moment + seconds / kSecondsPerDay, false);
}

}  // namespace

TPeriodClock::TPeriodClock(const TTimeSource& time, TClockSettings& settings, TPeriodView& view)
    : time_(time), settings_(settings), view_(view), launchTime_(CurrentTime(time)) {}

TDateTime TPeriodClock::StartTimeOf(TDateTime moment) const {
    return TruncateTime(moment, true);
}

TDateTime TPeriodClock::EndTimeOf(TDateTime start) const {
    return Later(PlannedEndOf(start), stoppedSeconds_);
}

// The start plus the limit, to the second: a start taken to the second on a command ends its
// limit later to the second, and one on a whole minute, as the launch and the start-time dialog
// give, on a whole minute as ever.
TDateTime TPeriodClock::PlannedEndOf(TDateTime start) const {
    if (ExactLimitRules()) {
        return TruncateTime(start + *exactLimitSeconds_ * (1.0 / 86400), false);
    }
    const TDateTime limit = (settings_.limith + settings_.limitm * (1.0 / 60)) * (1.0 / 24);
    return TruncateTime(start + limit, false);
}

// A warning comes its lead before the planned end, to the second as the end is, and the stops
// move it on as far as the end.
TDateTime TPeriodClock::WarnTimeOf(int minutes) const {
    const TDateTime plannedEnd = Later(endTime_, -stoppedSeconds_);
    return Later(TruncateTime(plannedEnd - minutes * (1.0 / 60) * (1.0 / 24), false),
                 stoppedSeconds_);
}

// The exact limit stands for the settings' limit only while that is still its span in whole
// minutes, rounded up: any other limit set since has the last word.
bool TPeriodClock::ExactLimitRules() const {
    if (!exactLimitSeconds_) {
        return false;
    }
    const int roundedUpMinutes = (*exactLimitSeconds_ + 59) / 60;
    return settings_.limith * 60 + settings_.limitm == roundedUpMinutes;
}

void TPeriodClock::Plan() {
    ClearStops();
    view_.LayoutPanels();
    nowTime_ = CurrentTime(time_);
    startTime_ = StartTimeOf(nowTime_);
    endTime_ = EndTimeOf(startTime_);
    elapsed_ = nowTime_ - startTime_;
    remaining_ = endTime_ - nowTime_;
    view_.ShowStartClock(startTime_);
    view_.ShowEndClock(endTime_);
    view_.ShowCurrentClock(nowTime_);
    PlanWarnings();
    ApplyLimitToView();
    view_.CheckClockItem(settings_.TwelveHour);
    view_.ApplyHalfDayRule();
}

void TPeriodClock::Replan() {
    endTime_ = EndTimeOf(startTime_);
    PlanWarnings();
    view_.ShowEndClock(endTime_);
    ApplyLimitToView();
    view_.ResetIcons();
    state_ = asReset;
    view_.WithdrawBalloon();
    // A stopped clock takes the new plan as it stands at the stop, and stays there.
    if (Stopped()) {
        Advance(*stopBegan_);
    }
    Tick();
}

void TPeriodClock::MoveStart(TDateTime start) {
    SetStart(start);
    Replan();
}

void TPeriodClock::ApplyOptions(const TClockSettings& edited) {
    exactLimitSeconds_.reset();
    CopyOptions(edited, settings_);
    Replan();
    view_.LayoutPanels();
}

void TPeriodClock::ApplyOptionsAndStart(const TClockSettings& edited, TDateTime start,
                                        std::optional<int> exactLimitSeconds) {
    exactLimitSeconds_ = exactLimitSeconds;
    CopyOptions(edited, settings_);
    SetStart(start);
    Replan();
    view_.LayoutPanels();
}

// A new start is a new period, with none of the old one's stops; the period's own start given
// again, as a dialog's OK or an edited programme item gives it, keeps them.
void TPeriodClock::SetStart(TDateTime start) {
    if (start != startTime_) {
        ClearStops();
    }
    startTime_ = start;
    view_.ShowStartClock(startTime_);
}

void TPeriodClock::SetShowElapsed(bool showElapsed) {
    settings_.ShowElapsed = showElapsed;
    view_.ShowViewMode();
}

void TPeriodClock::ToggleShownSpan() {
    if (!noLimit_) {
        SetShowElapsed(!settings_.ShowElapsed);
    }
}

void TPeriodClock::SetTwelveHour(bool twelveHour) {
    settings_.TwelveHour = twelveHour;
    view_.CheckClockItem(twelveHour);
    view_.ApplyHalfDayRule();
    view_.ShowStartClock(startTime_);
    view_.ShowEndClock(endTime_);
    view_.ShowCurrentClock(nowTime_);
}

bool TPeriodClock::Stop(std::string& refusal) {
    if (Stopped()) {
        refusal = "the clock is already stopped";
        return false;
    }
    if (CurrentTime(time_) < startTime_) {
        refusal = "the period has not started";
        return false;
    }
    // The period as it stands at the stop's second is what stays shown.
    Tick();
    stopBegan_ = nowTime_;
    return true;
}

bool TPeriodClock::Resume(std::string& refusal) {
    if (!Stopped()) {
        refusal = "the clock is not stopped";
        return false;
    }
    const int length = RunningStopSeconds();
    stopBegan_.reset();
    stoppedSeconds_ += length;
    endTime_ = Later(endTime_, length);
    yellowTime_ = Later(yellowTime_, length);
    redTime_ = Later(redTime_, length);
    view_.ShowEndClock(endTime_);
    Tick();
    return true;
}

// A stop can only have begun once the period started: one recorded before is dropped.
void TPeriodClock::RestoreStops(TDateTime stoppedBefore, std::optional<TDateTime> stopBegan) {
    stoppedSeconds_ = std::max(0, static_cast<int>(WholeSeconds(stoppedBefore)));
    stopBegan_.reset();
    if (stopBegan && *stopBegan >= startTime_) {
        stopBegan_ = TruncateTime(*stopBegan, false);
    }
    Replan();
}

TDateTime TPeriodClock::StoppedTotal() const {
    return (stoppedSeconds_ + RunningStopSeconds()) / kSecondsPerDay;
}

TDateTime TPeriodClock::StoppedBefore() const {
    return stoppedSeconds_ / kSecondsPerDay;
}

// Up to the current second; a wall clock set back before the stop counts none.
int TPeriodClock::RunningStopSeconds() const {
    return Stopped() ? std::max(0, static_cast<int>(WholeSeconds(CurrentTime(time_) - *stopBegan_)))
                     : 0;
}

void TPeriodClock::ClearStops() {
    stopBegan_.reset();
    stoppedSeconds_ = 0;
}

std::string TPeriodClock::LaunchText() const {
    return ::LaunchText(launchTime_);
}

void TPeriodClock::PlanWarnings() {
    yellowTime_ = WarnTimeOf(settings_.warnyllw);
    redTime_ = WarnTimeOf(settings_.warnred);
    // Judged against the start moved on as far as the warnings: a stop never brings a lead
    // that did not fit the period into it.
    const TDateTime start = Later(startTime_, stoppedSeconds_);
    thresholdsValid_ =
        start <= redTime_ && redTime_ < endTime_ && start <= yellowTime_ && yellowTime_ < endTime_;
}

void TPeriodClock::ApplyLimitToView() {
    noLimit_ = settings_.limith == 0 && settings_.limitm == 0;
    if (noLimit_) {
        settings_.ShowElapsed = true;
    }
    view_.EnableSpanViewItems(!noLimit_);
    view_.ShowViewMode();
}

TDateTime TPeriodClock::ShownSpan() const {
    return settings_.ShowElapsed ? elapsed_ : remaining_;
}

void TPeriodClock::Tick() {
    nowTime_ = CurrentTime(time_);
    view_.ShowCurrentClock(nowTime_);
    // A stopped clock keeps the span and the state it had when it stopped.
    if (!Stopped()) {
        Advance(nowTime_);
    }
    const TDateTime shown = ShownSpan();
    view_.ShowSpan(shown);
    view_.UpdateTrayHint(shown, HintSign());
}

bool TPeriodClock::WarningsOn() const {
    return !noLimit_ && settings_.warning && thresholdsValid_;
}

TPeriodClock::TPhase TPeriodClock::PhaseOf(TDateTime t) const {
    if (t < startTime_) {
        return TPhase::Before;
    }
    return t <= endTime_ ? TPhase::Inside : TPhase::After;
}

void TPeriodClock::Advance(TDateTime moment) {
    seenAt_ = moment;
    const TPhase phase = PhaseOf(moment);
    if (state_ == asOvertime) {
        SpansOver();
        return;
    }
    if (state_ == asReset || state_ == asWaiting) {
        if (phase == TPhase::Before) {
            if (state_ == asReset) {
                state_ = asWaiting;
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
        if (state_ == asYellowNotice || state_ == asRedNotice) {
            view_.WithdrawBalloon();
        }
        GoOver();
        return;
    }
    switch (state_) {
        case asRunning:
            SpansInside();
            CheckWarnings();
            break;
        case asYellowNotice:
            SpansInside();
            if (WarningsOn() && redTime_ <= seenAt_) {
                view_.WithdrawBalloon();
                Notice(ssRed, asRedNotice);
            } else {
                CountDown(asYellow);
            }
            break;
        case asYellow:
            SpansInside();
            if (WarningsOn() && redTime_ <= seenAt_) {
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
    state_ = asRunning;
    CheckWarnings();
    if (state_ == asRunning) {
        view_.ApplyStyle(ssNormal);
    }
}

void TPeriodClock::CheckWarnings() {
    if (!WarningsOn()) {
        return;
    }
    if (redTime_ <= seenAt_) {
        Notice(ssRed, asRedNotice);
    } else if (yellowTime_ <= seenAt_) {
        Notice(ssYellow, asYellowNotice);
    }
}

void TPeriodClock::Notice(TStatusStyle style, TAlertState state) {
    state_ = state;
    view_.ApplyStyle(style);
    view_.ShowWarningBalloon(BalloonText(remaining_));
    balloonTicks_ = 0;
    balloonSecond_ = seenAt_;
}

// Counts the seconds the shown clock moves on while a balloon is up, not the ticks: the count
// is the same on any tick schedule.
void TPeriodClock::CountDown(TAlertState next) {
    if (seenAt_ == balloonSecond_) {
        return;
    }
    balloonSecond_ = seenAt_;
    if (balloonTicks_ < kBalloonSeconds && ++balloonTicks_ == kBalloonSeconds) {
        state_ = next;
        view_.WithdrawBalloon();
    }
}

void TPeriodClock::GoOver() {
    state_ = asOvertime;
    view_.ApplyStyle(noLimit_ ? ssNormal : ssOvertime);
    SpansOver();
}

void TPeriodClock::SpansWaiting() {
    elapsed_ = startTime_ - seenAt_;
    remaining_ = endTime_ - seenAt_;
}

void TPeriodClock::SpansInside() {
    elapsed_ = seenAt_ - startTime_ - StoppedBefore();
    remaining_ = endTime_ - seenAt_;
}

void TPeriodClock::SpansOver() {
    // The wall clock may have been set back after the end; a span is never shown negative.
    elapsed_ = std::max(0.0, seenAt_ - startTime_ - StoppedBefore());
    remaining_ = std::max(0.0, seenAt_ - endTime_);
}

const char* TPeriodClock::HintSign() const {
    if (state_ == asWaiting && settings_.ShowElapsed) {
        return "-";
    }
    if (state_ == asOvertime && !settings_.ShowElapsed) {
        return "+";
    }
    return "";
}
