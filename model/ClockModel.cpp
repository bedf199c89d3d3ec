/*
 * Stands between the period clock, which computes, and the views, which show. The model drives
 * TPeriodClock by ticks and commands and is itself the TPeriodView the clock calls back; the
 * callbacks turn moments and styles into stored texts and values. Shown values go through Update,
 * so their change signals go out after the new value is stored, where a listener can read it. The
 * tick timer is scheduled first by Start and again at the end of each Tick, until Stop.
 */
#include "model/ClockModel.h"

#include "core/StateIcon.h"
#include "core/StatusText.h"
#include "core/TextFormats.h"
#include "model/SettingsStore.h"
#include "model/TickTimer.h"

namespace {

// Sets a shown value and says whether it changed.
template <typename T>
bool Update(T& shown, const T& value) {
    if (shown == value) {
        return false;
    }
    shown = value;
    return true;
}

}  // namespace

TClockModel::TClockModel(const TTimeSource& time, TSettingsStore& store, int tickIntervalMs,
                         QObject* parent)
    : QObject(parent),
      time_(time),
      store_(store),
      clock_(std::make_unique<TPeriodClock>(time, store.Record(), *this)),
      ticks_(new TTickTimer(time, tickIntervalMs, this)) {
    connect(ticks_, &QTimer::timeout, this, &TClockModel::Tick);
}

TClockModel::~TClockModel() = default;

const TClockSettings& TClockModel::Settings() const {
    return store_.Record();
}

void TClockModel::Start() {
    clock_->Plan();
    // Plan settles the state and the end; noting them here gives listeners their texts without
    // waiting for the first tick.
    NotePeriod();
    ticks_->ScheduleFirst();
}

void TClockModel::Stop() {
    // Remembered as well as stopping the timer: if a handler of aboutToTick or ticked calls Stop,
    // the Tick under way would otherwise schedule the next one.
    ended_ = true;
    ticks_->stop();
}

void TClockModel::Tick() {
    ticking_ = true;
    emit aboutToTick();
    clock_->Tick();
    ticking_ = false;
    emit ticked();
    if (!ended_) {
        ticks_->ScheduleNext();
    }
}

TApplyResult TClockModel::Apply(const TLaunchOptions& options) {
    return ApplyLaunchOptions(*clock_, store_.Record(), options);
}

void TClockModel::ApplyPeriod(const TClockSettings& edited, TDateTime start,
                              std::optional<int> exactLimitSeconds) {
    clock_->ApplyOptionsAndStart(edited, start, exactLimitSeconds);
}

// Ticks the period clock directly and not through the model's own Tick, so neither aboutToTick nor
// ticked goes out and the timer's schedule is left alone.
TApplyResult TClockModel::StopClock() {
    std::string refusal;
    if (!clock_->Stop(refusal)) {
        return {false, refusal};
    }
    // Shows the stop at once: the hint says so, and the span stands from this second.
    clock_->Tick();
    return {};
}

TApplyResult TClockModel::ResumeClock() {
    std::string refusal;
    if (!clock_->Resume(refusal)) {
        return {false, refusal};
    }
    return {};
}

void TClockModel::RestoreStops(TDateTime stoppedBefore, std::optional<TDateTime> stopBegan) {
    clock_->RestoreStops(stoppedBefore, stopBegan);
}

QString TClockModel::StatusLine() const {
    // The leading :: reaches the free function; without it the member of the same name would hide
    // it.
    return QString::fromStdString(
        ::StatusLine(caption_.toStdString(), span_.toStdString(), style_));
}

TClockModel::TShownClock TClockModel::Shown(TDateTime moment, bool withSeconds) const {
    const bool twelveHour = Settings().TwelveHour;
    const TClockText text = FormatClock(moment, twelveHour, withSeconds);
    return {QString::fromStdString(text.date), QString::fromStdString(text.clock),
            twelveHour ? QString::fromStdString(text.halfDay) : QString()};
}

TClockModel::TPanelLayout TClockModel::LayoutOfSettings() const {
    const TClockSettings& settings = Settings();
    // A limit of 0:00 has no end to show; 0:30 or 1:00 has one, with its date if stendate is on
    // too.
    const bool end = settings.limith != 0 || settings.limitm != 0;
    TPanelLayout layout;
    layout.startEndPanel = settings.stentime;
    layout.startDate = settings.stendate;
    layout.end = end;
    layout.endDate = end && settings.stendate;
    layout.endHalfDay = settings.TwelveHour && !clock_->NoLimit();
    layout.halfDay = settings.TwelveHour;
    layout.currentPanel = settings.curtime;
    layout.currentDate = settings.curdate;
    layout.spanPanel = settings.psttime;
    return layout;
}

void TClockModel::SetLayout(const TPanelLayout& layout) {
    if (Update(layout_, layout)) {
        emit layoutChanged();
    }
}

void TClockModel::LayoutPanels() {
    SetLayout(LayoutOfSettings());
}

void TClockModel::ApplyHalfDayRule() {
    SetLayout(LayoutOfSettings());
}

void TClockModel::ShowStartClock(TDateTime start) {
    if (Update(start_, Shown(start, false))) {
        emit startChanged();
    }
}

void TClockModel::ShowEndClock(TDateTime end) {
    if (Update(end_, Shown(end, false))) {
        emit endChanged();
    }
}

void TClockModel::ShowCurrentClock(TDateTime now) {
    if (Update(current_, Shown(now, true))) {
        emit currentChanged();
    }
}

void TClockModel::ShowSpan(TDateTime span) {
    if (Update(span_, QString::fromStdString(FormatSpan(span)))) {
        emit spanChanged();
    }
}

void TClockModel::SetViewMode(const QString& caption, bool showsElapsed, bool switchable,
                              bool twelveHour) {
    // Update stands left of || so that all four values are stored even after one has changed; the
    // other way round, the short circuit would skip the rest.
    bool changed = Update(caption_, caption);
    changed = Update(showsElapsed_, showsElapsed) || changed;
    changed = Update(spanSwitchable_, switchable) || changed;
    changed = Update(twelveHour_, twelveHour) || changed;
    if (changed || viewModePending_) {
        viewModePending_ = false;
        emit viewModeChanged();
    }
}

void TClockModel::ShowViewMode() {
    const bool elapsed = Settings().ShowElapsed;
    // The span goes first, so that it already fits the new caption when viewModeChanged goes out.
    // The last two arguments below are the current values and count as no change.
    ShowSpan(clock_->ShownSpan());
    SetViewMode(elapsed ? QStringLiteral("経過時間") : QStringLiteral("残り時間"), elapsed,
                spanSwitchable_, twelveHour_);
}

// Always followed by the view mode, with which it is told at once.
void TClockModel::EnableSpanViewItems(bool enabled) {
    // An earlier change still waiting is kept: going from true to false raises the flag, and a
    // second false leaves it up until SetViewMode tells it.
    viewModePending_ = Update(spanSwitchable_, enabled) || viewModePending_;
}

void TClockModel::CheckClockItem(bool twelveHour) {
    SetViewMode(caption_, showsElapsed_, spanSwitchable_, twelveHour);
}

void TClockModel::SetIcon(int icon) {
    if (Update(icon_, icon)) {
        emit iconChanged(icon);
    }
}

// A replan puts the first icon up until its own tick applies the look again.
void TClockModel::ResetIcons() {
    SetIcon(1);
}

void TClockModel::ApplyStyle(TStatusStyle style) {
    SetIcon(StateIconOf(style));
    // CueOf compares the old look with the new, so it has to be asked before Update overwrites
    // style_.
    const TAlertCue cue = CueOf(style_, style);
    if (Update(style_, style)) {
        emit styleChanged(style);
    }
    if (cue != TAlertCue::None) {
        emit cueGiven(cue);
    }
}

void TClockModel::SetBalloon(const QString& text) {
    if (Update(balloon_, text)) {
        emit balloonChanged();
    }
}

void TClockModel::ShowWarningBalloon(const std::string& text) {
    SetBalloon(QString::fromStdString(text));
}

void TClockModel::WithdrawBalloon() {
    SetBalloon(QString());
}

// The last call of every tick: the moment to tell what the tick changed of the period.
void TClockModel::UpdateTrayHint(TDateTime span, const std::string& sign) {
    QString hint = QString::fromStdString(TrayHintText(caption_.toStdString(), span, sign));
    if (clock_->Stopped()) {
        hint += QStringLiteral("\n中断中");
    }
    if (Update(hint_, hint)) {
        emit hintChanged();
    }
    NotePeriod();
    NoteStopped();
}

// Every tick passes here, so a stop, a resume and a new period that ends a stop are all told.
void TClockModel::NoteStopped() {
    // stopped_ starts empty, which equals neither true nor false, so the first call tells the
    // state even if the clock has not been stopped.
    if (Update(stopped_, std::optional(clock_->Stopped()))) {
        emit stoppedChanged();
    }
}

// The texts are made only when the state or the end has moved, not every second.
void TClockModel::NotePeriod() {
    const std::optional<TDateTime> end =
        clock_->NoLimit() ? std::nullopt : std::optional(clock_->EndTime());
    // notedState_ starts empty, so the first call goes on to make the texts. Later an end moved
    // from 10:00 to 10:05 counts as a change in the same state, and so does losing the limit,
    // which empties end.
    bool changed = Update(notedState_, std::optional(clock_->State()));
    changed = Update(notedEnd_, end) || changed;
    if (!changed) {
        return;
    }
    stateName_ = QString::fromStdString(AlertStateName(clock_->State()));
    endIso_ = end ? QString::fromStdString(IsoText(*end)) : QString();
    emit periodChanged();
}
