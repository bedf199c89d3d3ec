#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <functional>

#include "core/AudienceSettings.h"

class TRoomStateBuilder;
struct TRoomState;

// The clock's state as the web page and the HTTP API see it, as one JSON object, handed on at
// every change other than the seconds running on: a client draws those itself from the spans'
// anchor and steps. A second that does not follow from them (the wall clock set, a stop) is a
// change too.
class TWebStatusFeed : public QObject {
    Q_OBJECT

public:
    using TPublish = std::function<void(const QByteArray& statusJson)>;

    // The room's state outlives the feed. endFlash: whether the end flashes the room's display;
    // the page takes the room's theme.
    TWebStatusFeed(const TRoomStateBuilder& room, bool endFlash,
                   TAudienceTheme theme = TAudienceTheme::Dark);

    // Hands the state on now and at every change until Stop.
    void Start(TPublish publish);
    void Stop();
    QJsonObject Status() const;

private:
    void Follow(const TRoomState& state);
    void Publish();
    void PublishNow();
    void CheckSeconds(const TRoomState& state);
    bool WallClockJumped(qint64 clockMs);

    const TRoomStateBuilder& room_;
    const bool endFlash_;
    const TAudienceTheme theme_;
    TPublish publish_;
    QJsonObject published_;
    bool pending_ = false;
    QElapsedTimer sinceTick_;
    qint64 lastTickClockMs_ = 0;
};
