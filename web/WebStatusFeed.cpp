#include "web/WebStatusFeed.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <utility>

#include "core/DisplayWords.h"
#include "core/SpanMotion.h"
#include "core/StatusText.h"
#include "core/TextFormats.h"
#include "model/RoomStateBuilder.h"

namespace {

// The plain look has a name of its own on the page.
QString StyleName(TStatusStyle style) {
    const std::string name = LookName(style);
    return name.empty() ? QStringLiteral("normal") : QString::fromStdString(name);
}

QJsonObject SpanFields(const TRoomState& state) {
    return {{QStringLiteral("anchorMs"), qint64{UnixMilliseconds(state.spansAt)}},
            {QStringLiteral("elapsedSeconds"), state.elapsedSeconds},
            {QStringLiteral("elapsedStep"), state.motion.elapsedStep},
            {QStringLiteral("remainingSeconds"), state.remainingSeconds},
            {QStringLiteral("remainingStep"), state.motion.remainingStep}};
}

// What a client cannot draw for itself from the spans' anchor and steps: the span's text too
// runs on with them.
QJsonObject WithoutSpans(QJsonObject status) {
    for (const QString& key : SpanFields({}).keys()) {
        status.remove(key);
    }
    status.remove(QStringLiteral("span"));
    return status;
}

// The room's display says the programme's offset only while it is not on time; the two
// labelled texts are said whatever they are.
QJsonObject ProgrammeFields(const TRoomState& state) {
    return {{QStringLiteral("index"), state.itemIndex + 1},
            {QStringLiteral("count"), state.itemCount},
            {QStringLiteral("title"), state.itemTitle},
            {QStringLiteral("next"), state.nextTitle},
            {QStringLiteral("offset"), state.offsetSeconds == 0 ? QString() : state.offsetText},
            {QStringLiteral("offsetSeconds"), state.offsetSeconds},
            {QStringLiteral("programmeEnd"), state.programmeEndText},
            {QStringLiteral("itemOffset"), state.itemOffsetText},
            {QStringLiteral("itemOffsetSeconds"), state.itemOffsetSeconds}};
}

QJsonArray FinishesArray(const QList<TExamBoard::TFinish>& finishes) {
    QJsonArray array;
    for (const TExamBoard::TFinish& finish : finishes) {
        array.append(QJsonObject{{QStringLiteral("allowance"), finish.allowance},
                                 {QStringLiteral("label"), finish.label},
                                 {QStringLiteral("finish"), finish.clock},
                                 {QStringLiteral("iso"), finish.iso}});
    }
    return array;
}

QJsonArray PapersArray(const TRoomState& state) {
    QJsonArray papers;
    for (const TExamBoard::TPaperRow& paper : state.papers) {
        papers.append(QJsonObject{{QStringLiteral("subject"), paper.subject},
                                  {QStringLiteral("paper"), paper.paper},
                                  {QStringLiteral("start"), paper.start},
                                  {QStringLiteral("startIso"), paper.startIso},
                                  {QStringLiteral("finish"), paper.finish},
                                  {QStringLiteral("finishIso"), paper.finishIso},
                                  {QStringLiteral("duration"), paper.duration},
                                  {QStringLiteral("finishes"), FinishesArray(paper.finishes)},
                                  {QStringLiteral("stopped"), paper.stopped}});
    }
    return papers;
}

QJsonObject ExamFields(const TRoomState& state) {
    const QJsonArray finishes = FinishesArray(state.finishes);
    return {{QStringLiteral("centre"), state.centre},
            {QStringLiteral("subject"), state.subject},
            {QStringLiteral("paper"), state.paper},
            {QStringLiteral("unsynchronised"), state.sync == TExamBoard::TSync::No},
            {QStringLiteral("finishes"), finishes}};
}

// The fixed words shown beside the texts, so that the page writes none of its own.
QJsonObject LabelFields() {
    return {{QStringLiteral("next"), QString::fromStdString(kNextWord)},
            {QStringLiteral("centre"), QString::fromStdString(kCentreWord)},
            {QStringLiteral("start"), QString::fromStdString(kStartWord)},
            {QStringLiteral("finish"), QString::fromStdString(kFinishWord)},
            {QStringLiteral("end"), QString::fromStdString(kEndClockWord)},
            {QStringLiteral("current"), QString::fromStdString(kCurrentClockWord)},
            {QStringLiteral("overtime"), QString::fromStdString(kOvertimeWord)}};
}

}  // namespace

TWebStatusFeed::TWebStatusFeed(const TRoomStateBuilder& room, bool endFlash, TAudienceTheme theme)
    : room_(room), endFlash_(endFlash), theme_(theme) {}

void TWebStatusFeed::Start(TPublish publish) {
    const bool started = static_cast<bool>(publish_);
    publish_ = std::move(publish);
    if (!started) {
        connect(&room_, &TRoomStateBuilder::changed, this, &TWebStatusFeed::Follow);
    }
    // A new server is told the state at once, whatever it was told before.
    published_ = {};
    PublishNow();
}

void TWebStatusFeed::Stop() {
    disconnect(&room_, nullptr, this, nullptr);
    publish_ = nullptr;
}

// The seconds running on are no change: a client draws them itself.
void TWebStatusFeed::Follow(const TRoomState& state) {
    if (WithoutSpans(Status()) != WithoutSpans(published_)) {
        Publish();
    } else {
        CheckSeconds(state);
    }
}

// A tick or a request changes several things one after another: the state is handed on once
// they are all done, and only when it differs from what was handed on last.
void TWebStatusFeed::Publish() {
    if (!publish_ || pending_) {
        return;
    }
    // Stays set until PublishNow runs, so ten signals in one tick queue one call.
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
    status.insert(QStringLiteral("clockMs"), qint64{UnixMilliseconds(room_.ClockTime())});
    publish_(QJsonDocument(status).toJson(QJsonDocument::Compact));
}

// Each second the spans are where the last state handed on says they would be, or the state is
// handed on again.
void TWebStatusFeed::CheckSeconds(const TRoomState& state) {
    const QJsonObject now = SpanFields(state);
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
    // The steady timer is not moved by setting the wall clock. The first call only starts it and
    // yields 0.
    const qint64 steady = sinceTick_.isValid() ? sinceTick_.restart() : (sinceTick_.start(), 0);
    // Zero means no tick has been noted yet; taking the steady time as the movement makes the
    // first difference 0, which is no jump.
    const qint64 moved = lastTickClockMs_ == 0 ? steady : clockMs - lastTickClockMs_;
    lastTickClockMs_ = clockMs;
    // A tick that comes 4000 ms late moves both values by 4000 and is no jump. A clock set on by
    // an hour between ticks 1000 ms apart gives 3601000 against 1000, and the difference of
    // 3600000 is one. Setting the clock back counts the same way.
    return std::abs(moved - steady) > kJumpMs;
}

QJsonObject TWebStatusFeed::Status() const {
    const TRoomState& state = room_.State();
    QJsonObject status = SpanFields(state);
    status.insert(QStringLiteral("state"), state.stateName);
    status.insert(QStringLiteral("style"), StyleName(state.look));
    status.insert(QStringLiteral("caption"), state.caption);
    status.insert(QStringLiteral("showsElapsed"), state.showsElapsed);
    // Whether the span counts the time over the end, which the room reads as "超過 +0:07".
    status.insert(QStringLiteral("overtime"),
                  state.overtime && state.hasLimit && !state.showsElapsed);
    status.insert(QStringLiteral("theme"), QString::fromLatin1(AudienceThemeName(theme_)));
    status.insert(QStringLiteral("span"), state.span);
    const bool endShown = state.endPanel && state.hasLimit;
    status.insert(QStringLiteral("end"), endShown ? state.EndText() : QString());
    status.insert(QStringLiteral("endIso"), state.endIso);
    status.insert(QStringLiteral("start"), state.StartText());
    status.insert(QStringLiteral("twelveHour"), state.twelveHour);
    status.insert(QStringLiteral("halfDays"), QJsonArray{QString::fromStdString(kMorningWord),
                                                         QString::fromStdString(kAfternoonWord)});
    status.insert(QStringLiteral("utcOffsetMs"),
                  static_cast<qint64>(QDateTime::currentDateTime().offsetFromUtc()) * 1000);
    status.insert(QStringLiteral("stopped"), state.stopped);
    status.insert(QStringLiteral("item"),
                  state.itemIndex < 0 ? QJsonValue() : QJsonValue(ProgrammeFields(state)));
    status.insert(QStringLiteral("exam"),
                  state.examShown ? QJsonValue(ExamFields(state)) : QJsonValue());
    status.insert(QStringLiteral("papers"), PapersArray(state));
    const QJsonObject message{{QStringLiteral("text"), state.message},
                              {QStringLiteral("flash"), state.messageFlashing}};
    status.insert(QStringLiteral("message"),
                  state.message.isEmpty() ? QJsonValue() : QJsonValue(message));
    status.insert(QStringLiteral("flash"), endFlash_ ? state.ends : 0);
    status.insert(QStringLiteral("audience"), state.audienceOpen);
    status.insert(QStringLiteral("webServer"), state.webServer);
    status.insert(QStringLiteral("labels"), LabelFields());
    return status;
}
