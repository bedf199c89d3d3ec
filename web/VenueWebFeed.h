#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QTimer>
#include <functional>

class TVenueRooms;

// The venue's rooms as the web page of the overview sees them, as one JSON object handed on
// after the rooms change: a fifth of a second gathers the changes of many rooms into one. The
// spans are given at their anchor in the room's own clock time, with how far that clock is from
// this one, for the server to run them on to the room's second when it answers.
class TVenueWebFeed : public QObject {
    Q_OBJECT

public:
    using TPublish = std::function<void(const QByteArray& venueJson)>;

    static constexpr int kGatherMs = 200;

    // The rooms outlive the feed.
    explicit TVenueWebFeed(const TVenueRooms& rooms, QObject* parent = nullptr);

    // Hands the rooms on now and after every change until Stop.
    void Start(TPublish publish);
    void Stop();
    QJsonObject Venue() const;

private:
    void PublishNow();

    const TVenueRooms& rooms_;
    TPublish publish_;
    QTimer gather_;
};
