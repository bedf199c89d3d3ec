#pragma once

#include <QByteArray>
#include <QJsonArray>

// The venue's rooms as the host last published them, and the same brought to a later second of
// the clock: each room's span run on from its anchor to the second of its own clock, and how
// long ago an off-line room was last heard from.
class TVenueStatus {
public:
    // Keeps the rooms; false, keeping those before, when the text is not a JSON object with an
    // array of rooms.
    bool Take(const QByteArray& json);
    // {"rooms":[...],"clockMs":...} at the clock's millisecond; no rooms before the host told any.
    QByteArray At(qint64 clockMs) const;

private:
    QJsonArray rooms_;
};
