#include "mqttclient/MosquittoClient.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "mqttapi/MqttHost.h"
#include "mqttapi/MqttMessage.h"

namespace {

constexpr int kFirstRetrySeconds = 1;
constexpr int kLastRetrySeconds = 30;
// The library shortens the loop's wait to the keepalive's next ping itself, and wakes it at once
// for anything to send: the loop need not wake on its own.
constexpr int kLoopTimeoutMs = 60000;
// Messages handed on and not yet taken by the host's thread: a broker flooding the clock costs
// it the messages past these, never its memory.
constexpr int kQueuedMessageLimit = 1000;

// The library's global state is made once for the run and never torn down: other clients may
// share it.
void InitialiseLibrary() {
    static const int initialised = mosquitto_lib_init();
    (void)initialised;
}

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

QString ReasonText(int reason) {
    return QString::fromUtf8(mosquitto_reason_string(reason));
}

QString ErrorText(int error) {
    return QString::fromUtf8(mosquitto_strerror(error));
}

}  // namespace

TMosquittoClient::TMosquittoClient(TMqttHost* host) : host_(host) {
    InitialiseLibrary();
}

TMosquittoClient::~TMosquittoClient() {
    if (client_ == nullptr) {
        return;
    }
    // The broker publishes the will as the clock leaves, so that the room shows offline at once.
    stopping_ = true;
    mosquitto_disconnect_v5(client_, MQTT_RC_DISCONNECT_WITH_WILL_MSG, nullptr);
    wake_.notify_all();
    if (loop_.joinable()) {
        loop_.join();
    }
    mosquitto_destroy(client_);
}

QString TMosquittoClient::Start(const TMqttConnection& connection) {
    if (client_ != nullptr) {
        return QStringLiteral("the broker's connection is started already");
    }
    connection_ = connection;
    client_ = mosquitto_new(Utf8(connection.clientId).constData(), true, this);
    if (client_ == nullptr) {
        return QStringLiteral("the MQTT client cannot be made");
    }
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_threaded_set(client_, true);
    mosquitto_connect_v5_callback_set(client_, &TMosquittoClient::OnConnect);
    mosquitto_message_v5_callback_set(client_, &TMosquittoClient::OnMessage);
    if (!connection.username.isEmpty()) {
        mosquitto_username_pw_set(client_, Utf8(connection.username).constData(),
                                  Utf8(connection.password).constData());
    }
    if (!connection.caFile.isEmpty()) {
        const QByteArray caFile = QFile::encodeName(connection.caFile);
        if (const int error =
                mosquitto_tls_set(client_, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
            error != MOSQ_ERR_SUCCESS) {
            return QStringLiteral("the certificate authority %1 cannot be used: %2")
                .arg(connection.caFile, ErrorText(error));
        }
    }
    const QByteArray willTopic = Utf8(connection.willTopic);
    mosquitto_will_set_v5(client_, willTopic.constData(),
                          static_cast<int>(connection.willPayload.size()),
                          connection.willPayload.constData(), 1, true, nullptr);
    loop_ = std::thread(&TMosquittoClient::Run, this);
    return {};
}

// Connects, runs the network loop while connected, and tries again after a wait that doubles from
// 1 s to 30 s, back to 1 s once connected.
void TMosquittoClient::Run() {
    const QByteArray host = Utf8(connection_.host);
    int retrySeconds = kFirstRetrySeconds;
    bool first = true;
    while (!stopping_) {
        int result = first ? mosquitto_connect_async(client_, host.constData(), connection_.port,
                                                     connection_.keepAliveSeconds)
                           : mosquitto_reconnect_async(client_);
        first = false;
        while (result == MOSQ_ERR_SUCCESS && !stopping_) {
            result = mosquitto_loop(client_, kLoopTimeoutMs, 1);
        }
        if (stopping_) {
            break;
        }
        if (connected_) {
            retrySeconds = kFirstRetrySeconds;
        }
        connected_ = false;
        if (!refused_) {
            ToHost([this, reason = ErrorText(result)] { host_->MqttLost(reason); });
        }
        if (!WaitBeforeRetry(retrySeconds)) {
            break;
        }
        retrySeconds = std::min(retrySeconds * 2, kLastRetrySeconds);
    }
}

// False when the client is stopping.
bool TMosquittoClient::WaitBeforeRetry(int seconds) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::seconds(seconds),
                           [this] { return stopping_.load(); });
}

// Queued to the host's thread; a call still queued as the client goes is dropped with the
// context.
template <typename TCall>
void TMosquittoClient::ToHost(TCall call) {
    QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

void TMosquittoClient::OnConnect(mosquitto* /*client*/, void* self, int reason, int /*flags*/,
                                 const mosquitto_property* /*properties*/) {
    auto* client = static_cast<TMosquittoClient*>(self);
    if (reason == MQTT_RC_SUCCESS) {
        client->connected_ = true;
        client->refused_ = false;
        client->ToHost([client] { client->host_->MqttConnected(); });
        return;
    }
    const bool toldAlready = client->refused_;
    client->refused_ = true;
    if (!toldAlready) {
        client->ToHost([client, text = ReasonText(reason)] { client->host_->MqttRefused(text); });
    }
}

void TMosquittoClient::OnMessage(mosquitto* /*client*/, void* self,
                                 const mosquitto_message* message,
                                 const mosquitto_property* properties) {
    auto* client = static_cast<TMosquittoClient*>(self);
    if (client->queued_ >= kQueuedMessageLimit) {
        return;
    }
    TMqttMessage received;
    received.topic = QString::fromUtf8(message->topic);
    received.tooLarge = message->payloadlen > kMqttPayloadLimit;
    if (!received.tooLarge) {
        received.payload =
            QByteArray(static_cast<const char*>(message->payload), message->payloadlen);
    }
    char* responseTopic = nullptr;
    if (mosquitto_property_read_string(properties, MQTT_PROP_RESPONSE_TOPIC, &responseTopic,
                                       false) != nullptr) {
        received.responseTopic = QString::fromUtf8(responseTopic);
        std::free(responseTopic);
    }
    void* correlation = nullptr;
    uint16_t correlationLength = 0;
    if (mosquitto_property_read_binary(properties, MQTT_PROP_CORRELATION_DATA, &correlation,
                                       &correlationLength, false) != nullptr) {
        received.correlation = QByteArray(static_cast<const char*>(correlation), correlationLength);
        std::free(correlation);
    }
    ++client->queued_;
    client->ToHost([client, received] {
        --client->queued_;
        client->host_->MqttReceived(received);
    });
}

// Sent when connected; what is published meanwhile is the host's to publish again on connection.
void TMosquittoClient::Publish(const QString& topic, const QByteArray& payload, bool retain) {
    if (client_ == nullptr) {
        return;
    }
    mosquitto_publish_v5(client_, nullptr, Utf8(topic).constData(),
                         static_cast<int>(payload.size()), payload.constData(), 1, retain, nullptr);
}

void TMosquittoClient::Reply(const QString& topic, const QByteArray& payload,
                             const QByteArray& correlation) {
    if (client_ == nullptr) {
        return;
    }
    mosquitto_property* properties = nullptr;
    if (!correlation.isEmpty()) {
        mosquitto_property_add_binary(&properties, MQTT_PROP_CORRELATION_DATA,
                                      correlation.constData(),
                                      static_cast<uint16_t>(correlation.size()));
    }
    mosquitto_publish_v5(client_, nullptr, Utf8(topic).constData(),
                         static_cast<int>(payload.size()), payload.constData(), 1, false,
                         properties);
    mosquitto_property_free_all(&properties);
}

void TMosquittoClient::Subscribe(const QString& pattern) {
    if (client_ == nullptr) {
        return;
    }
    mosquitto_subscribe_v5(client_, nullptr, Utf8(pattern).constData(), 1, 0, nullptr);
}
