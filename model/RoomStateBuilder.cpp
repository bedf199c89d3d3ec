/*
 * Gathers the clock, programme, exam and message into one value and tells listeners when it
 * differs from the last one told. Signals of the four sources and the setters all end in Rebuild,
 * which reads everything afresh, compares and emits. While the model is ticking or a hold is open
 * Rebuild does nothing, so the tick's closing signal or the last release must bring it round
 * again. Two counters, for ends reached and programme turns, are kept here because the sources'
 * current values alone would not show them.
 */
#include "model/RoomStateBuilder.h"

#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"

namespace {

// Where the period's spans stand: a stopped clock's stand still from the stop.
TDateTime PeriodMoment(const TPeriodClock& clock) {
    // A clock stopped at 10:15:00 and read at 10:20:00 gives 10:15:00.
    return clock.Stopped() ? clock.StoppedSince() : clock.NowTime();
}

// The clock as the window shows it, with the moment's seconds after it where the moment is not
// on a whole minute: a start on a command and its end fall on any second.
QString ToTheSecond(const QString& clock, TDateTime moment) {
    // With "16:45" and second 27 this gives "16:45:27", and second 5 gives ":05"; an empty clock
    // stays empty rather than becoming bare seconds.
    const int second = DecodeDateTime(moment).second;
    if (second == 0 || clock.isEmpty()) {
        return clock;
    }
    return clock + QStringLiteral(":%1").arg(second, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The first state is built in the initializer list, which works because state_ is declared after
// all the members Built() reads. It is not emitted: a listener that needs it asks State().
TRoomStateBuilder::TRoomStateBuilder(const TClockModel& model, const TProgrammeRunner& programme,
                                     const TExamBoard& exam, const TPresenterMessage& message,
                                     QObject* parent)
    : QObject(parent),
      model_(model),
      programme_(programme),
      exam_(exam),
      message_(message),
      state_(Built()) {
    Connect();
}

TDateTime TRoomStateBuilder::ClockTime() const {
    return model_.Time().LocalNow();
}

void TRoomStateBuilder::SetWebServer(const QString& state) {
    webServer_ = state;
    Rebuild();
}

void TRoomStateBuilder::SetMqtt(const QString& state) {
    mqtt_ = state;
    Rebuild();
}

void TRoomStateBuilder::SetWebListen(const QString& listen) {
    webListen_ = listen;
    Rebuild();
}

void TRoomStateBuilder::SetAudienceOpen(bool open) {
    audienceOpen_ = open;
    Rebuild();
}

void TRoomStateBuilder::Hold() {
    // A count rather than a flag, so that batches can nest: two of them go 1, 2, 1, 0, and only at
    // 0 does a rebuild get through.
    ++holds_;
}

void TRoomStateBuilder::Release() {
    // The count goes down before the rebuild; the other way round, the outermost release would
    // still find itself held and tell nothing.
    --holds_;
    Rebuild();
}

void TRoomStateBuilder::Connect() {
    // What starts by itself at a tick (a programme's next item) changes the room from slots on
    // aboutToTick that may run before this one: the model, not a slot here, says a tick is on.
    connect(&model_, &TClockModel::ticked, this, &TRoomStateBuilder::Rebuild);
    // The braced list takes pointers of one type only, so a signal with other arguments needs a
    // connect of its own.
    for (auto changed :
         {&TClockModel::layoutChanged, &TClockModel::startChanged, &TClockModel::endChanged,
          &TClockModel::currentChanged, &TClockModel::spanChanged, &TClockModel::viewModeChanged,
          &TClockModel::periodChanged, &TClockModel::stoppedChanged}) {
        connect(&model_, changed, this, &TRoomStateBuilder::Rebuild);
    }
    connect(&model_, &TClockModel::styleChanged, this, &TRoomStateBuilder::Rebuild);
    connect(&model_, &TClockModel::cueGiven, this, &TRoomStateBuilder::MarkCue);
    for (auto turned : {&TProgrammeRunner::programmeChanged, &TProgrammeRunner::runningChanged}) {
        connect(&programme_, turned, this, &TRoomStateBuilder::MarkProgrammeTurn);
    }
    connect(&programme_, &TProgrammeRunner::offsetChanged, this, &TRoomStateBuilder::Rebuild);
    for (auto changed : {&TExamBoard::detailsChanged, &TExamBoard::finishesChanged,
                         &TExamBoard::stoppedChanged, &TExamBoard::syncChanged}) {
        connect(&exam_, changed, this, &TRoomStateBuilder::Rebuild);
    }
    connect(&message_, &TPresenterMessage::changed, this, &TRoomStateBuilder::Rebuild);
}

void TRoomStateBuilder::MarkCue(TAlertCue cue) {
    if (cue == TAlertCue::End) {
        // The count is part of the compared state, so an end is told even when nothing else
        // differs. During a tick or a hold the rebuild is put off, but the count is kept for the
        // next one.
        ++ends_;
        Rebuild();
    }
}

void TRoomStateBuilder::MarkProgrammeTurn() {
    // Counted before the rebuild, so that the new state carries the turn with the change that came
    // with it.
    ++programmeTurns_;
    Rebuild();
}

// A tick or a request changes several things one after another: the room is told once they are
// all done.
void TRoomStateBuilder::Rebuild() {
    // Returning early loses nothing, as the next rebuild reads every source again and needs no
    // list of what changed.
    if (model_.Ticking() || holds_ > 0) {
        return;
    }
    TRoomState built = Built();
    // SameAs leaves takenAt out; with it, nearly every rebuild would count as a change. An
    // unchanged state keeps its earlier stamp.
    if (built.SameAs(state_)) {
        return;
    }
    // Stored before the signal, so that a slot calling State() gets the value being told.
    state_ = std::move(built);
    emit changed(state_);
}

TRoomState TRoomStateBuilder::Built() const {
    TRoomState state;
    TakeClock(state);
    TakeProgramme(state);
    TakeExam(state);
    state.message = message_.Text();
    state.messageFlashing = message_.Flashing();
    state.webServer = webServer_;
    state.mqtt = mqtt_;
    state.webListen = webListen_;
    state.audienceOpen = audienceOpen_;
    state.ends = ends_;
    state.takenAt = ClockTime();
    return state;
}

void TRoomStateBuilder::TakeClock(TRoomState& state) const {
    const TPeriodClock& clock = model_.Clock();
    state.stateName = model_.StateName();
    state.look = model_.Style();
    state.caption = model_.Caption();
    state.showsElapsed = model_.ShowsElapsed();
    state.overtime = clock.State() == asOvertime;
    state.twelveHour = model_.TwelveHour();
    state.span = model_.Span();
    state.spanSeconds = WholeSeconds(clock.ShownSpan());
    state.statusLine = model_.StatusLine();
    state.elapsedSeconds = WholeSeconds(clock.Elapsed());
    state.remainingSeconds = WholeSeconds(clock.Remaining());
    state.motion = MotionOf(clock);
    const TDateTime moment = PeriodMoment(clock);
    // Time stopped is taken off only once the start has come. Start 10:00:00, moment 10:12:00 and
    // two minutes stopped give 600 seconds; at 09:59:00 the result is -60, whatever the stops.
    const TDateTime stood = moment >= clock.StartTime() ? clock.StoppedBefore() : 0;
    state.sinceStartSeconds = WholeSeconds(moment - clock.StartTime() - stood);
    // Nought also stands for no limit, so a reader needs hasLimit to tell that from an end just
    // reached. Ninety seconds past the end gives -90.
    state.toEndSeconds = clock.NoLimit() ? 0 : WholeSeconds(clock.EndTime() - moment);
    // This is the clock's present time even when stopped, unlike the moment used above.
    state.spansAt = clock.NowTime();
    state.start = model_.StartClock();
    state.end = model_.EndClock();
    state.current = model_.CurrentClock();
    state.startToTheSecond = ToTheSecond(state.start.clock, clock.StartTime());
    state.endToTheSecond =
        clock.NoLimit() ? QString() : ToTheSecond(state.end.clock, clock.EndTime());
    state.endPanel = model_.Layout().end;
    state.hasLimit = !clock.NoLimit();
    state.endIso = model_.EndIso();
    state.stopped = clock.Stopped();
    state.stoppedBeforeSeconds = WholeSeconds(clock.StoppedBefore());
}

void TRoomStateBuilder::TakeProgramme(TRoomState& state) const {
    state.itemIndex = programme_.RunningIndex();
    state.itemCount = programme_.Count();
    state.itemTitle = programme_.RunningTitle();
    state.nextTitle = programme_.NextTitle();
    state.offsetSeconds = programme_.OffsetSeconds();
    state.offsetText = programme_.OffsetText();
    state.programmeEndText = programme_.ProgrammeEndText();
    state.itemOffsetSeconds = programme_.ItemOffsetSeconds();
    state.itemOffsetText = programme_.ItemOffsetText();
    state.itemStatus = programme_.StatusText();
    state.programmeTurns = programmeTurns_;
}

void TRoomStateBuilder::TakeExam(TRoomState& state) const {
    state.examShown = exam_.HasDetails();
    state.centre = exam_.Centre();
    state.subject = exam_.Subject();
    state.paper = exam_.Paper();
    state.finishes = exam_.Finishes();
    state.papers = exam_.Papers();
    state.stoppedSeconds = exam_.StoppedSeconds();
    state.sync = exam_.Sync();
    state.syncName = exam_.SyncName();
}
