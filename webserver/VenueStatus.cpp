/*
 * Keeps the last valid list of rooms and, on request, renders it for a given clock time. The
 * stored rooms are never advanced: each call to At works out the texts afresh from the published
 * values, so repeated calls accumulate no error.
 */
#include "webserver/VenueStatus.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "core/VenueRules.h"

namespace {

constexpr qint64 kMillisecondsPerSecond = 1000;

// The room is taken by value, so the additions stay out of the stored list. Missing numbers read
// as 0 and missing flags as false, which selects the remaining time.
QJsonObject RoomAt(QJsonObject room, qint64 clockMs) {
    const bool showsElapsed = room.value(QStringLiteral("showsElapsed")).toBool();
    const QString seconds =
        showsElapsed ? QStringLiteral("elapsedSeconds") : QStringLiteral("remainingSeconds");
    const QString step =
        showsElapsed ? QStringLiteral("elapsedStep") : QStringLiteral("remainingStep");
    // The span runs on the room's own clock: at clockMs 10000 with an offset of -2000 it is
    // computed for 8000.
    const qint64 roomClockMs = clockMs + room.value(QStringLiteral("clockOffsetMs")).toInteger();
    const qint64 span =
        SpanSecondsAtMs(room.value(seconds).toInteger(), room.value(step).toInt(),
                        room.value(QStringLiteral("anchorMs")).toInteger(), roomClockMs);
    const bool hasState = room.value(QStringLiteral("hasState")).toBool();
    room.insert(QStringLiteral("span"),
                hasState ? QString::fromStdString(SpanSecondsText(span)) : QString());
    // Silence is measured on the venue's clock, without the room's offset; 2999 ms counts as 2
    // whole seconds.
    const qint64 silentMs = clockMs - room.value(QStringLiteral("heardMs")).toInteger();
    room.insert(QStringLiteral("heardAgo"),
                QString::fromStdString(HeardAgoText(silentMs / kMillisecondsPerSecond)));
    return room;
}

}  // namespace

bool TVenueStatus::Take(const QByteArray& json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Checked before rooms_ is touched, so a rejected text leaves the earlier rooms in use.
    if (!document.isObject() || !document.object().value(QStringLiteral("rooms")).isArray()) {
        return false;
    }
    rooms_ = document.object().value(QStringLiteral("rooms")).toArray();
    return true;
}

QByteArray TVenueStatus::At(qint64 clockMs) const {
    QJsonArray rooms;
    for (const QJsonValue room : rooms_) {
        rooms.append(RoomAt(room.toObject(), clockMs));
    }
    const QJsonObject venue{{QStringLiteral("rooms"), rooms}, {QStringLiteral("clockMs"), clockMs}};
    return QJsonDocument(venue).toJson(QJsonDocument::Compact);
}
