#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "core/LaunchOptions.h"
#include "core/MqttSettings.h"
#include "mqtt/MqttOverview.h"
#include "mqttapi/MqttHost.h"

class TClockRequests;
class TMqttClient;
class TWebService;
class TWebStatusFeed;

// The room on an MQTT broker, as the settings file's section and the command line ask for it:
// its state published, retained, at every change (the same document as the web server's status),
// its presence retained with the broker's will to say it has gone, commands taken from its apply
// topic with the web server's control token, Home Assistant's discovery when asked, and every
// room's state handed to the overview when asked. The module is opened only when a broker is
// set, and the clock runs on whatever the broker does.
class TMqttService : public QObject, public TMqttHost {
    Q_OBJECT

public:
    enum class TState { Off, Connecting, Connected, Refused };

    // Each outlives the service; the requests are only used once the clock runs.
    TMqttService(const QString& settingsPath, TWebStatusFeed& feed, TWebService& web,
                 TClockRequests& requests);
    ~TMqttService() override;

    // The first start's options, then connecting where the section says: why the room is not
    // on the broker when it should be, else the empty text. The clock runs on either way.
    QString Start(const TMqttOptions& options);
    // A later start's options.
    TApplyResult Request(const TMqttOptions& options);

    const TMqttSettings& Settings() const { return settings_; }
    // The room's id in the topics: the section's, else made from the computer's name.
    QString Room() const;
    TState State() const { return state_; }
    // "off", "connecting", "connected" or "refused", as the room state carries it.
    QString StateName() const;
    // Why the room is not on the broker: the login refused, the module missing. Empty otherwise.
    QString Refusal() const { return refusal_; }
    // Every room's state, while the section's Overview is on.
    TMqttOverview& Overview() { return overview_; }

    void MqttConnected() override;
    void MqttLost(const QString& reason) override;
    void MqttRefused(const QString& reason) override;
    void MqttReceived(const TMqttMessage& message) override;

signals:
    // The state or the refusal changed.
    void changed();

private:
    QString TakeOptions(const TMqttOptions& options);
    QString Connect();
    void Close();
    void PublishState(const QByteArray& status);
    void Announce();
    void Apply(const TMqttMessage& message);
    QString Refusal(const TMqttMessage& message);
    QString Topic(const char* leaf) const;
    void Become(TState state, const QString& refusal = {});

    const std::string settingsPath_;
    TWebStatusFeed& feed_;
    TWebService& web_;
    TClockRequests& requests_;
    TMqttSettings settings_;
    TMqttOverview overview_;
    std::unique_ptr<TMqttClient> client_;
    // The last state published, to publish again on each connection.
    QByteArray stateJson_;
    TState state_ = TState::Off;
    QString refusal_;
};
