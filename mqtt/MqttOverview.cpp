/*
 * Sorts broker messages by topic and hands each room's state or presence on as a signal,
 * remembering the rooms seen so as to bound their number.
 */
#include "mqtt/MqttOverview.h"

#include <QStringList>

#include "core/MqttAddress.h"
#include "mqttapi/MqttMessage.h"

QStringList TMqttOverview::Patterns() {
    return {QStringLiteral("pavrelo/+/state"), QStringLiteral("pavrelo/+/online")};
}

bool TMqttOverview::Take(const TMqttMessage& message) {
    const QStringList levels = message.topic.split(QLatin1Char('/'));
    if (levels.size() != 3 || levels[0] != QLatin1String("pavrelo")) {
        return false;
    }
    const QString& room = levels[1];
    const bool state = levels[2] == QLatin1String("state");
    const bool online = levels[2] == QLatin1String("online");
    if (!state && !online) {
        return false;
    }
    // Known comes last because it records the room: an oversized message or a bad id takes up none
    // of the places.
    if (message.tooLarge || !IsMqttRoom(room.toStdString()) || !Known(room)) {
        return true;
    }
    if (state) {
        emit roomStateReceived(room, message.payload);
    } else {
        // Anything but the exact text "true" counts as off line, an empty payload included.
        emit roomOnlineReceived(room, message.payload == "true");
    }
    return true;
}

// Rooms are never taken out, so with 500 recorded those still pass and a new one does not.
bool TMqttOverview::Known(const QString& room) {
    if (rooms_.contains(room)) {
        return true;
    }
    if (rooms_.size() >= kRoomLimit) {
        return false;
    }
    rooms_.insert(room);
    return true;
}
