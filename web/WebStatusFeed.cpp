#include "web/WebStatusFeed.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <utility>

#include "core/SpanMotion.h"
#include "model/ClockModel.h"
#include "model/ExamBoard.h"
#include "model/PresenterMessage.h"
#include "model/ProgrammeRunner.h"

namespace {

QString StyleName(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return QStringLiteral("waiting");
        case ssYellow:
            return QStringLiteral("yellow");
        case ssRed:
            return QStringLiteral("red");
        case ssOvertime:
            return QStringLiteral("overtime");
        default:
            return QStringLiteral("normal");
    }
}

QString ShownClock(const TClockModel::TShownClock& clock) {
    return clock.halfDay.isEmpty() ? clock.clock : clock.halfDay + QLatin1Char(' ') + clock.clock;
}

}  // namespace

TWebStatusFeed::TWebStatusFeed(const TClockModel& model, const TProgrammeRunner& programme,
                               const TExamBoard& exam, const TPresenterMessage& message,
                               bool endFlash)
    : model_(model), programme_(programme), exam_(exam), message_(message), endFlash_(endFlash) {}

void TWebStatusFeed::Start(TPublish publish) {
    const bool started = static_cast<bool>(publish_);
    publish_ = std::move(publish);
    if (!started) {
        Connect();
    }
    // A new server is told the state at once, whatever it was told before.
    published_ = {};
    PublishNow();
}

void TWebStatusFeed::Stop() {
    disconnect(&model_, nullptr, this, nullptr);
    disconnect(&programme_, nullptr, this, nullptr);
    disconnect(&exam_, nullptr, this, nullptr);
    disconnect(&message_, nullptr, this, nullptr);
    publish_ = nullptr;
}

void TWebStatusFeed::Connect() {
    for (auto changed :
         {&TClockModel::viewModeChanged, &TClockModel::endChanged, &TClockModel::startChanged,
          &TClockModel::layoutChanged, &TClockModel::periodChanged, &TClockModel::stoppedChanged}) {
        connect(&model_, changed, this, &TWebStatusFeed::Publish);
    }
    connect(&model_, &TClockModel::styleChanged, this, &TWebStatusFeed::Publish);
    connect(&model_, &TClockModel::spanChanged, this, &TWebStatusFeed::CheckSeconds);
    connect(&model_, &TClockModel::cueGiven, this, &TWebStatusFeed::MarkCue);
    for (auto changed : {&TProgrammeRunner::programmeChanged, &TProgrammeRunner::runningChanged,
                         &TProgrammeRunner::offsetChanged}) {
        connect(&programme_, changed, this, &TWebStatusFeed::Publish);
    }
    for (auto changed : {&TExamBoard::detailsChanged, &TExamBoard::finishesChanged,
                         &TExamBoard::stoppedChanged, &TExamBoard::syncChanged}) {
        connect(&exam_, changed, this, &TWebStatusFeed::Publish);
    }
    connect(&message_, &TPresenterMessage::changed, this, &TWebStatusFeed::Publish);
}

// A tick or a request changes several things one after another: the state is handed on once
// they are all done, and only when it differs from what was handed on last.
void TWebStatusFeed::Publish() {
    if (!publish_ || pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(this, &TWebStatusFeed::PublishNow, Qt::QueuedConnection);
}

// Each state carries the clock's time as it is handed on, so that a client whose idea of the
// clock's time is off (the wall clock was set) learns it at once; it is no change of its own.
void TWebStatusFeed::PublishNow() {
    pending_ = false;
    if (!publish_) {
        return;
    }
    QJsonObject status = Status();
    if (status == published_) {
        return;
    }
    published_ = status;
    status.insert(QStringLiteral("clockMs"), qint64{UnixMilliseconds(model_.Time().LocalNow())});
    publish_(QJsonDocument(status).toJson(QJsonDocument::Compact));
}

// Each second the spans are where the last state handed on says they would be, or the state is
// handed on again.
void TWebStatusFeed::CheckSeconds() {
    const QJsonObject now = SpanFields();
    if (WallClockJumped(now.value(QStringLiteral("anchorMs")).toInteger())) {
        Publish();
        return;
    }
    const qint64 second = now.value(QStringLiteral("anchorMs")).toInteger() / 1000;
    const qint64 anchor = published_.value(QStringLiteral("anchorMs")).toInteger() / 1000;
    for (const auto& [seconds, step] :
         {std::pair{QStringLiteral("elapsedSeconds"), QStringLiteral("elapsedStep")},
          std::pair{QStringLiteral("remainingSeconds"), QStringLiteral("remainingStep")}}) {
        const int publishedStep = published_.value(step).toInt();
        const qint64 expected =
            SpanSecondsAt(published_.value(seconds).toInteger(), publishedStep, anchor, second);
        if (now.value(step).toInt() != publishedStep ||
            now.value(seconds).toInteger() != expected) {
            Publish();
            return;
        }
    }
}

// The spans of a running period go on as if nothing happened when the wall clock is set on; the
// clients' idea of the clock's time does not.
bool TWebStatusFeed::WallClockJumped(qint64 clockMs) {
    constexpr qint64 kJumpMs = 1500;
    const qint64 steady = sinceTick_.isValid() ? sinceTick_.restart() : (sinceTick_.start(), 0);
    const qint64 moved = lastTickClockMs_ == 0 ? steady : clockMs - lastTickClockMs_;
    lastTickClockMs_ = clockMs;
    return std::abs(moved - steady) > kJumpMs;
}

void TWebStatusFeed::MarkCue(TAlertCue cue) {
    if (cue == TAlertCue::End && endFlash_) {
        ++flashes_;
        Publish();
    }
}

QJsonObject TWebStatusFeed::Status() const {
    QJsonObject status = SpanFields();
    status.insert(QStringLiteral("state"), model_.StateName());
    status.insert(QStringLiteral("style"), StyleName(model_.Style()));
    status.insert(QStringLiteral("caption"), model_.Caption());
    status.insert(QStringLiteral("showsElapsed"), model_.ShowsElapsed());
    status.insert(QStringLiteral("span"), model_.Span());
    const bool endShown = model_.Layout().end && !model_.Clock().NoLimit();
    status.insert(QStringLiteral("end"), endShown ? ShownClock(model_.EndClock()) : QString());
    status.insert(QStringLiteral("endIso"), model_.EndIso());
    status.insert(QStringLiteral("start"), ShownClock(model_.StartClock()));
    status.insert(QStringLiteral("twelveHour"), model_.TwelveHour());
    status.insert(QStringLiteral("utcOffsetMs"),
                  static_cast<qint64>(QDateTime::currentDateTime().offsetFromUtc()) * 1000);
    status.insert(QStringLiteral("stopped"), model_.Clock().Stopped());
    status.insert(QStringLiteral("item"),
                  programme_.RunningIndex() < 0 ? QJsonValue() : QJsonValue(ProgrammeFields()));
    status.insert(QStringLiteral("exam"),
                  exam_.HasDetails() ? QJsonValue(ExamFields()) : QJsonValue());
    const QJsonObject message{{QStringLiteral("text"), message_.Text()},
                              {QStringLiteral("flash"), message_.Flashing()}};
    status.insert(QStringLiteral("message"),
                  message_.Text().isEmpty() ? QJsonValue() : QJsonValue(message));
    status.insert(QStringLiteral("flash"), flashes_);
    return status;
}

QJsonObject TWebStatusFeed::SpanFields() const {
    const TPeriodClock& clock = model_.Clock();
    const TSpanMotion motion = MotionOf(clock);
    return {{QStringLiteral("anchorMs"), qint64{UnixMilliseconds(clock.NowTime())}},
            {QStringLiteral("elapsedSeconds"), qint64{WholeSeconds(clock.Elapsed())}},
            {QStringLiteral("elapsedStep"), motion.elapsedStep},
            {QStringLiteral("remainingSeconds"), qint64{WholeSeconds(clock.Remaining())}},
            {QStringLiteral("remainingStep"), motion.remainingStep}};
}

QJsonObject TWebStatusFeed::ProgrammeFields() const {
    return {{QStringLiteral("index"), programme_.RunningIndex() + 1},
            {QStringLiteral("count"), programme_.Count()},
            {QStringLiteral("title"), programme_.RunningTitle()},
            {QStringLiteral("next"), programme_.NextTitle()},
            {QStringLiteral("offset"),
             programme_.OffsetSeconds() == 0 ? QString() : programme_.OffsetText()},
            {QStringLiteral("offsetSeconds"), programme_.OffsetSeconds()}};
}

QJsonObject TWebStatusFeed::ExamFields() const {
    QJsonArray finishes;
    for (const TExamBoard::TFinish& finish : exam_.Finishes()) {
        finishes.append(QJsonObject{{QStringLiteral("allowance"), finish.allowance},
                                    {QStringLiteral("label"), finish.label},
                                    {QStringLiteral("finish"), finish.clock},
                                    {QStringLiteral("iso"), finish.iso}});
    }
    return {{QStringLiteral("centre"), exam_.Centre()},
            {QStringLiteral("subject"), exam_.Subject()},
            {QStringLiteral("paper"), exam_.Paper()},
            {QStringLiteral("unsynchronised"), exam_.Sync() == TExamBoard::TSync::No},
            {QStringLiteral("finishes"), finishes}};
}
