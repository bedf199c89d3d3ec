#pragma once

#include <QByteArray>
#include <QString>

class TMqttHost;
struct TMqttConnection;

// The clock's connection to an MQTT broker, MQTT 5 over libmosquitto, whose network loop runs
// on a thread of its own so that no broker can slow the clock. It lives in a module of its own,
// opened only when the broker's section turns it on, so that a clock without it loads no MQTT
// library. Every member is called on the host's thread, and every message at QoS 1.
class TMqttClient {
public:
    virtual ~TMqttClient() = default;

    // Connects, and reconnects whenever the connection is lost, waiting 1 s and doubling up to
    // 30 s. The empty text once under way, else why it cannot be (a certificate unreadable).
    virtual QString Start(const TMqttConnection& connection) = 0;
    virtual void Publish(const QString& topic, const QByteArray& payload, bool retain) = 0;
    // A reply to a request, with its MQTT 5 correlation data when it carried any.
    virtual void Reply(const QString& topic, const QByteArray& payload,
                       const QByteArray& correlation) = 0;
    virtual void Subscribe(const QString& pattern) = 0;
};

// The module's one exported function, looked up by name: a new client for the host, which
// outlives it.
extern "C" {
using TCreateMqttClient = TMqttClient* (*)(TMqttHost* host);
}
inline constexpr const char* kCreateMqttClientSymbol = "PavreloCreateMqttClient";
