/*
 * Turns the whole venue into compact JSON and hands it to a publishing function. Start sends the
 * present state at once; from then on a room added or changed starts a short timer, and its
 * timeout sends everything again, so a burst of changes goes out as one message. Stop ends this
 * until the next Start.
 */
#include "web/VenueWebFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <utility>

#include "model/VenueRooms.h"

namespace {

QJsonObject RoomFields(const TVenueRoom& room) {
    return {{QStringLiteral("id"), room.id},
            {QStringLiteral("name"), room.name},
            {QStringLiteral("look"), room.LookName()},
            {QStringLiteral("lookWord"), room.LookWord()},
            {QStringLiteral("online"), room.online},
            {QStringLiteral("hasState"), room.hasState},
            {QStringLiteral("heardMs"), room.heardMs},
            {QStringLiteral("caption"), room.caption},
            {QStringLiteral("showsElapsed"), room.showsElapsed},
            {QStringLiteral("elapsedSeconds"), room.elapsedSeconds},
            {QStringLiteral("elapsedStep"), room.elapsedStep},
            {QStringLiteral("remainingSeconds"), room.remainingSeconds},
            {QStringLiteral("remainingStep"), room.remainingStep},
            // The room's own clock time, and how far it is from this clock's.
            {QStringLiteral("anchorMs"), room.anchorMs},
            {QStringLiteral("clockOffsetMs"), room.clockOffsetMs},
            {QStringLiteral("end"), room.end},
            {QStringLiteral("item"), room.item},
            {QStringLiteral("offsets"), room.offsets},
            {QStringLiteral("exam"), room.exam}};
}

}  // namespace

TVenueWebFeed::TVenueWebFeed(const TVenueRooms& rooms, QObject* parent)
    : QObject(parent), rooms_(rooms) {
    gather_.setSingleShot(true);
    gather_.setInterval(kGatherMs);
    connect(&gather_, &QTimer::timeout, this, &TVenueWebFeed::PublishNow);
}

void TVenueWebFeed::Start(TPublish publish) {
    // Read before publish_ is replaced: a repeated Start only changes the receiver, as connecting
    // again would run the lambda twice for each signal.
    const bool started = static_cast<bool>(publish_);
    publish_ = std::move(publish);
    if (!started) {
        const auto gather = [this] {
            // A running timer is not restarted, so a steady stream of changes cannot keep putting
            // off the publication.
            if (!gather_.isActive()) {
                gather_.start();
            }
        };
        connect(&rooms_, &TVenueRooms::roomAdded, this, gather);
        connect(&rooms_, &TVenueRooms::roomChanged, this, gather);
    }
    PublishNow();
}

void TVenueWebFeed::Stop() {
    disconnect(&rooms_, nullptr, this, nullptr);
    gather_.stop();
    // Empties the function so that a later Start connects the signals again.
    publish_ = nullptr;
}

QJsonObject TVenueWebFeed::Venue() const {
    QJsonArray rooms;
    for (const TVenueRoom& room : rooms_.Rooms()) {
        rooms.append(RoomFields(room));
    }
    return {{QStringLiteral("rooms"), rooms}};
}

void TVenueWebFeed::PublishNow() {
    if (publish_) {
        publish_(QJsonDocument(Venue()).toJson(QJsonDocument::Compact));
    }
}
