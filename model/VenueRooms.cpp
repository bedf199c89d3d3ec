/*
 * Keeps a venue's rooms in a list sorted by id, fed by state payloads and on-line notices. A
 * payload is checked as a whole before it touches the list; then RowOf finds or adds the room's
 * row, Fill overwrites its fields and roomChanged is emitted. Spans are not stored as they run:
 * they are worked out on request from the last state, with this clock's time moved onto the room's
 * clock. The map from id to row must stay in step with the list, which RowOf sees to.
 */
#include "model/VenueRooms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/DateTime.h"
#include "core/TimeSource.h"
#include "core/VenueRules.h"

namespace {

// Whether every key present holds a value of its type; absent keys are let be.
bool HasTypes(const QJsonObject& object, const QStringList& keys, QJsonValue::Type type) {
    return std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
        return !object.contains(key) || object.value(key).type() == type;
    });
}

// Times and spans beyond a few thousand years are no clock's: kept out, nothing counted from
// them can overflow.
bool HasBoundedNumbers(const QJsonObject& object, const QStringList& keys) {
    constexpr double kLargestMagnitude = 1e14;
    return std::all_of(keys.begin(), keys.end(), [&](const QString& key) {
        // An absent key or a value that is no number reads as 0 and passes, so types are tested
        // apart from this. As milliseconds 1e14 is about 3,170 years, and sums of a few such
        // values stay far below the 9.2e18 a qint64 holds.
        return std::abs(object.value(key).toDouble()) <= kLargestMagnitude;
    });
}

bool HasAll(const QJsonObject& object, const QStringList& keys) {
    return std::all_of(keys.begin(), keys.end(),
                       [&](const QString& key) { return object.contains(key); });
}

bool IsStep(const QJsonValue& value) {
    // An absent step reads as 0 and is accepted, the same value Fill then takes for it; 2 or 0.5
    // is refused.
    const double step = value.toDouble();
    return step == -1 || step == 0 || step == 1;
}

// An object, or null for "none"; absent is none too.
bool IsObjectOrNull(const QJsonObject& object, const QString& key) {
    const QJsonValue value = object.value(key);
    return value.isUndefined() || value.isNull() || value.isObject();
}

bool HasItemTypes(const QJsonObject& item) {
    return HasTypes(item, {QStringLiteral("index"), QStringLiteral("count")}, QJsonValue::Double) &&
           HasTypes(item,
                    {QStringLiteral("title"), QStringLiteral("next"), QStringLiteral("offset"),
                     QStringLiteral("itemOffset"), QStringLiteral("programmeEnd")},
                    QJsonValue::String);
}

bool HasExamTypes(const QJsonObject& exam) {
    if (!HasTypes(exam,
                  {QStringLiteral("centre"), QStringLiteral("subject"), QStringLiteral("paper")},
                  QJsonValue::String) ||
        !HasTypes(exam, {QStringLiteral("finishes")}, QJsonValue::Array)) {
        return false;
    }
    // Without the key this is an empty array, and all_of on nothing is true, so an exam without
    // finishes passes.
    const QJsonArray finishes = exam.value(QStringLiteral("finishes")).toArray();
    return std::all_of(finishes.begin(), finishes.end(), [](const QJsonValue& finish) {
        return finish.isObject() &&
               HasTypes(finish.toObject(), {QStringLiteral("label"), QStringLiteral("finish")},
                        QJsonValue::String);
    });
}

// The state's fields a room is shown by, each of its type; nothing when one is not.
bool HasStateTypes(const QJsonObject& state) {
    const QStringList numbers{QStringLiteral("anchorMs"),      QStringLiteral("elapsedSeconds"),
                              QStringLiteral("elapsedStep"),   QStringLiteral("remainingSeconds"),
                              QStringLiteral("remainingStep"), QStringLiteral("clockMs"),
                              QStringLiteral("serverTimeMs"),  QStringLiteral("utcOffsetMs")};
    const QStringList texts{QStringLiteral("style"), QStringLiteral("caption"),
                            QStringLiteral("end"), QStringLiteral("roomName")};
    const QStringList flags{QStringLiteral("showsElapsed"), QStringLiteral("stopped")};
    // HasTypes lets absent keys by, so the ones a room cannot be shown without are asked for
    // first. An absent or null item or exam becomes an empty object further down and passes its
    // own type check.
    return HasAll(state, {QStringLiteral("style"), QStringLiteral("showsElapsed"),
                          QStringLiteral("anchorMs"), QStringLiteral("elapsedSeconds"),
                          QStringLiteral("remainingSeconds")}) &&
           HasTypes(state, numbers, QJsonValue::Double) && HasBoundedNumbers(state, numbers) &&
           HasTypes(state, texts, QJsonValue::String) && HasTypes(state, flags, QJsonValue::Bool) &&
           IsStep(state.value(QStringLiteral("elapsedStep"))) &&
           IsStep(state.value(QStringLiteral("remainingStep"))) &&
           IsObjectOrNull(state, QStringLiteral("item")) &&
           IsObjectOrNull(state, QStringLiteral("exam")) &&
           HasItemTypes(state.value(QStringLiteral("item")).toObject()) &&
           HasExamTypes(state.value(QStringLiteral("exam")).toObject());
}

std::optional<QJsonObject> StateOf(const QByteArray& payload) {
    // The size is tested before parsing, so that an oversized payload costs no parse.
    if (static_cast<std::size_t>(payload.size()) > kMaxRoomStateBytes) {
        return std::nullopt;
    }
    // Text that is not valid JSON gives a null document, which is no object and so is refused with
    // the rest.
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject() || !HasStateTypes(document.object())) {
        return std::nullopt;
    }
    return document.object();
}

// The room's clock time the state was sent at, when it says: its own local time read as UTC,
// or the Unix time with the room's offset from UTC.
std::optional<qint64> SentAtMs(const QJsonObject& state) {
    // The local time wins when both are present. Otherwise a serverTimeMs of 1,000,000 with an
    // offset of 32,400,000 (nine hours) gives 33,400,000; an absent offset counts as 0.
    if (state.contains(QStringLiteral("clockMs"))) {
        return state.value(QStringLiteral("clockMs")).toInteger();
    }
    if (state.contains(QStringLiteral("serverTimeMs"))) {
        return state.value(QStringLiteral("serverTimeMs")).toInteger() +
               state.value(QStringLiteral("utcOffsetMs")).toInteger();
    }
    return std::nullopt;
}

QString ItemText(const QJsonObject& item) {
    if (item.isEmpty()) {
        return {};
    }
    // The title goes in last: put in earlier, a "%2" or "%3" inside it would be taken as a place
    // for the next value.
    return QStringLiteral("%1/%2 %3")
        .arg(item.value(QStringLiteral("index")).toInteger())
        .arg(item.value(QStringLiteral("count")).toInteger())
        .arg(item.value(QStringLiteral("title")).toString());
}

// The texts of the keys that are not empty, in their order.
QStringList TextsOf(const QJsonObject& object, const QStringList& keys) {
    QStringList texts;
    for (const QString& key : keys) {
        const QString text = object.value(key).toString();
        if (!text.isEmpty()) {
            texts.append(text);
        }
    }
    return texts;
}

QString OffsetsText(const QJsonObject& item) {
    // Empty offsets are dropped before joining, so one alone carries no stray spaces.
    return TextsOf(item, {QStringLiteral("itemOffset"), QStringLiteral("programmeEnd")})
        .join(QStringLiteral("  "));
}

QString ExamText(const QJsonObject& exam) {
    QStringList parts = TextsOf(exam, {QStringLiteral("subject"), QStringLiteral("paper")});
    for (const QJsonValue finish : exam.value(QStringLiteral("finishes")).toArray()) {
        // A label "25%延長" with finish "12:15" adds "25%延長 12:15"; the finishes keep the order they
        // were sent in.
        parts.append(finish[QStringLiteral("label")].toString() + QLatin1Char(' ') +
                     finish[QStringLiteral("finish")].toString());
    }
    return parts.join(QLatin1Char(' '));
}

// Expects a state that StateOf has accepted and a room whose id is set. Each field it takes from
// the state is overwritten, so a key left out of this state clears what an earlier one gave.
void Fill(TVenueRoom& room, const QJsonObject& state, qint64 nowMs) {
    const QString name = state.value(QStringLiteral("roomName")).toString();
    room.name = name.isEmpty() ? room.id : name;
    room.hasState = true;
    room.style = state.value(QStringLiteral("style")).toString();
    room.stopped = state.value(QStringLiteral("stopped")).toBool();
    room.caption = state.value(QStringLiteral("caption")).toString();
    room.showsElapsed = state.value(QStringLiteral("showsElapsed")).toBool();
    room.elapsedSeconds = state.value(QStringLiteral("elapsedSeconds")).toInteger();
    room.elapsedStep = state.value(QStringLiteral("elapsedStep")).toInt();
    room.remainingSeconds = state.value(QStringLiteral("remainingSeconds")).toInteger();
    room.remainingStep = state.value(QStringLiteral("remainingStep")).toInt();
    room.anchorMs = state.value(QStringLiteral("anchorMs")).toInteger();
    // Sent at 5,000 by the room's clock and taken at 3,000 by this one gives 2,000. The time the
    // message spent on its way falls into the difference too. Without a sending time the offset is
    // 0, and the two clocks are taken to agree.
    room.clockOffsetMs = SentAtMs(state).value_or(nowMs) - nowMs;
    room.end = state.value(QStringLiteral("end")).toString();
    const QJsonObject item = state.value(QStringLiteral("item")).toObject();
    room.item = ItemText(item);
    room.offsets = OffsetsText(item);
    room.exam = ExamText(state.value(QStringLiteral("exam")).toObject());
}

}  // namespace

TVenueRooms::TVenueRooms(const TTimeSource& time, QObject* parent) : QObject(parent), time_(time) {}

qint64 TVenueRooms::NowMs() const {
    return UnixMilliseconds(time_.LocalNow());
}

qint64 TVenueRooms::SpanSecondsAt(const TVenueRoom& room, qint64 nowMs) {
    const qint64 seconds = room.showsElapsed ? room.elapsedSeconds : room.remainingSeconds;
    const int step = room.showsElapsed ? room.elapsedStep : room.remainingStep;
    // The anchor is in the room's clock time, so the present is moved there first: 4,000 here with
    // an offset of 2,000 is 6,000 there.
    return SpanSecondsAtMs(seconds, step, room.anchorMs, nowMs + room.clockOffsetMs);
}

QString TVenueRooms::SpanTextAt(const TVenueRoom& room, qint64 nowMs) {
    // Before the first state the spans hold only their default noughts, which would read as a real
    // time.
    if (!room.hasState) {
        return {};
    }
    return QString::fromStdString(SpanSecondsText(SpanSecondsAt(room, nowMs)));
}

QString TVenueRooms::HeardAgoAt(const TVenueRoom& room, qint64 nowMs) {
    // Whole seconds, the rest cut off: 3,999 milliseconds count as 3.
    return QString::fromStdString(HeardAgoText((nowMs - room.heardMs) / 1000));
}

void TVenueRooms::TakeState(const QString& room, const QByteArray& payload) {
    // Checked before RowOf, so that a refused payload adds no room and leaves a known one as it
    // was.
    const std::optional<QJsonObject> state = StateOf(payload);
    if (!state) {
        return;
    }
    const int row = RowOf(room);
    if (row < 0) {
        return;
    }
    // Read once, so that the clock offset and the time heard rest on the same moment.
    const qint64 now = NowMs();
    // The reference is taken after RowOf, whose insertion can move the list's elements; do not
    // keep one across another call to it.
    TVenueRoom& shown = rooms_[row];
    Fill(shown, *state, now);
    shown.heardMs = now;
    // A state taken also puts a room marked off line back on line.
    shown.online = true;
    emit roomChanged(row);
}

// Only a room on line is heard from: "off line" is the broker's word for its silence.
void TVenueRooms::TakeOnline(const QString& room, bool online) {
    // A notice can add an unknown room as well; it then has no state, and shows no span, until
    // TakeState fills it.
    const int row = RowOf(room);
    if (row < 0) {
        return;
    }
    TVenueRoom& shown = rooms_[row];
    if (online) {
        shown.heardMs = NowMs();
    }
    shown.online = online;
    emit roomChanged(row);
}

int TVenueRooms::RowOf(const QString& room) {
    const auto known = rows_.constFind(room);
    if (known != rows_.cend()) {
        return known.value();
    }
    // The limit and the id rule apply to new rooms only, so known ones go on being updated when
    // the list is full.
    if (static_cast<std::size_t>(rooms_.size()) >= kMaxVenueRooms ||
        !IsRoomId(room.toStdString())) {
        return -1;
    }
    // The search relies on the list being sorted by id, and inserting at the place found keeps it
    // so.
    const auto at =
        std::lower_bound(rooms_.cbegin(), rooms_.cend(), room,
                         [](const TVenueRoom& a, const QString& id) { return a.id < id; });
    const int row = static_cast<int>(at - rooms_.cbegin());
    // Listeners hear of the row before the list changes, and again once list and map agree.
    emit roomAboutToBeAdded(row);
    TVenueRoom added;
    added.id = room;
    added.name = room;
    added.heardMs = NowMs();
    rooms_.insert(row, added);
    // Rows from the new one on have moved by one: adding "b" to "a" and "c" sets "b" to 1 and "c"
    // from 1 to 2. Without this, later messages for "c" would land on "b".
    for (int moved = row; moved < rooms_.size(); ++moved) {
        rows_.insert(rooms_[moved].id, moved);
    }
    emit roomAdded(row);
    return row;
}
