#pragma once

#include <mosquitto.h>

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "mqttapi/MqttClient.h"
#include "mqttapi/MqttConnection.h"

// The client over libmosquitto. Its network loop, connecting included (a name lookup may take
// long), runs on a thread of its own; what the broker says is handed to the host's thread queued
// through a context object living there. Publishing from the host's thread is safe: the library
// is told it is threaded.
class TMosquittoClient : public TMqttClient {
public:
    explicit TMosquittoClient(TMqttHost* host);
    ~TMosquittoClient() override;

    QString Start(const TMqttConnection& connection) override;
    void Publish(const QString& topic, const QByteArray& payload, bool retain) override;
    void Reply(const QString& topic, const QByteArray& payload,
               const QByteArray& correlation) override;
    void Subscribe(const QString& pattern) override;

private:
    static void OnConnect(mosquitto* client, void* self, int reason, int flags,
                          const mosquitto_property* properties);
    static void OnMessage(mosquitto* client, void* self, const mosquitto_message* message,
                          const mosquitto_property* properties);

    void Run();
    bool WaitBeforeRetry(int seconds);
    template <typename TCall>
    void ToHost(TCall call);

    TMqttHost* host_;
    QObject context_;
    mosquitto* client_ = nullptr;
    TMqttConnection connection_;
    std::thread loop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> queued_ = 0;
    // Set on the loop's thread: a refused login is told once, not again as a loss.
    bool refused_ = false;
    bool connected_ = false;
};
