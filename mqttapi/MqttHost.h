#pragma once

#include <QString>

struct TMqttMessage;

// What the broker module tells the clock that loaded it, always on the clock's own thread.
class TMqttHost {
public:
    virtual ~TMqttHost() = default;

    // Connected, or connected again after a loss: subscriptions and retained messages are the
    // host's to make again.
    virtual void MqttConnected() = 0;
    // The connection is lost or cannot be made; the module tries again by itself.
    virtual void MqttLost(const QString& reason) = 0;
    // The broker refuses the login; the module tries again by itself, later.
    virtual void MqttRefused(const QString& reason) = 0;
    virtual void MqttReceived(const TMqttMessage& message) = 0;
};
