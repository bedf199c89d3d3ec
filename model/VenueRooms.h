#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "model/VenueRoom.h"

class TTimeSource;

// Every room of a venue whose clock publishes its state, as the broker's messages tell them:
// each room's last state and whether it is on line. What does not fit is skipped whole: a state
// that is not a JSON object, larger than 16 KiB or with a field of the wrong type, a room id
// that is not one, a room past the 500th. Rooms are kept in the order of their ids.
class TVenueRooms : public QObject {
    Q_OBJECT

public:
    // The time source outlives the rooms.
    explicit TVenueRooms(const TTimeSource& time, QObject* parent = nullptr);

    const QList<TVenueRoom>& Rooms() const { return rooms_; }
    // This clock's time as milliseconds read as UTC, as the rooms' own times are.
    qint64 NowMs() const;
    // The span the room shows at this clock's millisecond, counted on from its state.
    static qint64 SpanSecondsAt(const TVenueRoom& room, qint64 nowMs);
    static QString SpanTextAt(const TVenueRoom& room, qint64 nowMs);
    // "3分前": how long ago the room was last heard from.
    static QString HeardAgoAt(const TVenueRoom& room, qint64 nowMs);

public slots:
    // The room's state as its clock publishes it (the document of its /api/status, with its
    // roomName).
    void TakeState(const QString& room, const QByteArray& payload);
    void TakeOnline(const QString& room, bool online);

signals:
    // Before and after a room takes the row; the rows from it on move down.
    void roomAboutToBeAdded(int row);
    void roomAdded(int row);
    void roomChanged(int row);

private:
    // The room's row, made when it is new and there is a place for it; -1 otherwise.
    int RowOf(const QString& room);

    const TTimeSource& time_;
    QList<TVenueRoom> rooms_;
    QHash<QString, int> rows_;
};
