#pragma once

#include <QByteArray>
#include <QString>

// The most a message's payload may hold to be handed on; a larger one comes without it.
inline constexpr qsizetype kMqttPayloadLimit = qsizetype{16} * 1024;

// A message from the broker, with the MQTT 5 response topic and correlation data when the sender
// gave them.
struct TMqttMessage {
    QString topic;
    QByteArray payload;  // empty when tooLarge
    bool tooLarge = false;
    QString responseTopic;
    QByteArray correlation;
};
