/*
 * Keeps one room on an MQTT broker: it saves the settings asked for, opens the client, publishes
 * the room's state and answers commands. Start and Request both go through TakeOptions and then
 * Connect, which makes the client and starts the status feed. From there the feed drives
 * PublishState, and the client calls back through the TMqttHost methods. The last state document
 * is kept in stateJson_, so one that comes before the connection is up is sent once it is. Every
 * change of state passes through Become, which tells listeners.
 */
#include "mqtt/MqttService.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <cstdio>
#include <cstring>

#include "core/JournalEntry.h"
#include "core/MqttAddress.h"
#include "core/PrivateFiles.h"
#include "core/SettingsFile.h"
#include "core/WebTokens.h"
#include "model/ClockRequests.h"
#include "model/RemoteArguments.h"
#include "mqtt/HomeAssistantDiscovery.h"
#include "mqtt/MqttCommand.h"
#include "mqtt/MqttModule.h"
#include "mqttapi/MqttClient.h"
#include "mqttapi/MqttConnection.h"
#include "mqttapi/MqttMessage.h"
#include "web/WebService.h"
#include "web/WebStatusFeed.h"

namespace {

// A second beyond the keepalive's half again, the broker sends the will.
constexpr int kKeepAliveSeconds = 10;

// The converted bytes live until the end of the whole statement, so the pointer stays valid while
// fputs runs.
void PrintLine(const QString& line) {
    std::fputs((QStringLiteral("pavrelo: ") + line + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
}

}  // namespace

// The settings are loaded from settingsPath_, which must therefore stay declared before settings_
// in the class.
TMqttService::TMqttService(const QString& settingsPath, TWebStatusFeed& feed, TWebService& web,
                           TClockRequests& requests)
    : settingsPath_(QFile::encodeName(settingsPath).toStdString()),
      feed_(feed),
      web_(web),
      requests_(requests),
      settings_(LoadMqttSettings(settingsPath_)) {}

// The feed stops before the client goes, and the client says the room has gone as it goes.
TMqttService::~TMqttService() {
    // The feed outlives the service and its callback holds this pointer, so it must be stopped
    // before the members go.
    feed_.Stop();
}

// Without options nothing is saved and the loaded settings decide. A failed save returns before
// any connection is tried.
QString TMqttService::Start(const TMqttOptions& options) {
    if (QString refused = TakeOptions(options); !refused.isEmpty()) {
        return refused;
    }
    return settings_.broker.empty() ? QString() : Connect();
}

TApplyResult TMqttService::Request(const TMqttOptions& options) {
    if (!options.Asked()) {
        return {};
    }
    // When saving fails the present connection is left as it is. Otherwise it is closed and made
    // anew even if only the room changed, since the client id, the will and the subscriptions all
    // carry the room's id.
    QString refused = TakeOptions(options);
    if (refused.isEmpty()) {
        Close();
        if (settings_.broker.empty()) {
            Become(TState::Off);
        } else {
            refused = Connect();
        }
    }
    return {refused.isEmpty(), refused.toStdString()};
}

QString TMqttService::TakeOptions(const TMqttOptions& options) {
    if (!options.Asked()) {
        return {};
    }
    // The changes are made on a copy, which replaces settings_ only once it is written, so the
    // running settings never differ from the file because of a failed save.
    TMqttSettings asked = settings_;
    // A broker given together with off wins. With neither, the broker stays, so the room can be
    // changed alone.
    if (options.broker) {
        asked.broker = *options.broker;
    } else if (options.off) {
        asked.broker.clear();
    }
    if (options.room) {
        asked.room = *options.room;
    }
    const TSaveResult saved = SaveMqttSettings(asked, settingsPath_);
    if (!saved.ok) {
        return QStringLiteral("the broker's settings cannot be written: %1")
            .arg(QString::fromStdString(saved.error));
    }
    settings_ = asked;
    return {};
}

QString TMqttService::Room() const {
    return settings_.room.empty() ? QString::fromStdString(MqttRoomFromHostName(
                                        QSysInfo::machineHostName().toStdString()))
                                  : QString::fromStdString(settings_.room);
}

// The password in a file others may read is anyone's: the file is made its owner's alone, or
// the clock does not log in with it.
QString TMqttService::Connect() {
    QString refused;
    if (!settings_.password.empty()) {
        if (const int error = KeepToOwner(settingsPath_); error != 0) {
            refused = QStringLiteral(
                          "the settings file holds the broker's password and cannot be "
                          "kept from others: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(error)));
        }
    }
    // The token is not needed yet, only the reason when there is none to be had: commands are
    // checked against it, so the room does not go on the broker without it. Each of these steps
    // runs only while refused is still empty.
    if (refused.isEmpty()) {
        web_.ControlToken(refused);
    }
    if (refused.isEmpty()) {
        client_ = TMqttModule::CreateClient(*this, refused);
    }
    if (client_) {
        const TOptionValue<TMqttAddress> address = ParseMqttAddress(settings_.broker);
        TMqttConnection connection;
        connection.host = QString::fromStdString(address.value->host);
        connection.port = address.value->port;
        connection.clientId = QStringLiteral("pavrelo-") + Room();
        connection.username = QString::fromStdString(settings_.username);
        connection.password = QString::fromStdString(settings_.password);
        connection.caFile = QString::fromStdString(settings_.caFile);
        connection.keepAliveSeconds = kKeepAliveSeconds;
        // The broker publishes this on the same topic where MqttConnected says "true", so the loss
        // of the clock overwrites its presence.
        connection.willTopic = Topic("online");
        connection.willPayload = "false";
        refused = client_->Start(connection);
    }
    if (!refused.isEmpty()) {
        refused = QStringLiteral("the room cannot be on the broker %1: %2")
                      .arg(QString::fromStdString(settings_.broker), refused);
        // The client may already exist when its Start fails, so it is dropped here before the
        // refusal is shown.
        Close();
        Become(TState::Refused, refused);
        return refused;
    }
    // Started only once the client is under way, because PublishState uses client_ when connected.
    feed_.Start([this](const QByteArray& status) { PublishState(status); });
    Become(TState::Connecting);
    return {};
}

void TMqttService::Close() {
    // The feed stops first so that it cannot call PublishState with no client. Clearing the
    // document keeps a state made for the former room id from being published under a new one.
    feed_.Stop();
    client_.reset();
    stateJson_.clear();
}

// The room's id and name go with its state, so that an overview needs no other message.
void TMqttService::PublishState(const QByteArray& status) {
    // A status that is not a JSON object gives an empty one here, and the message then holds only
    // the room's id and name.
    QJsonObject state = QJsonDocument::fromJson(status).object();
    state.insert(QStringLiteral("room"), Room());
    state.insert(QStringLiteral("roomName"), QString::fromStdString(settings_.roomName));
    stateJson_ = QJsonDocument(state).toJson(QJsonDocument::Compact);
    // The document is kept in any state but sent only when connected; MqttConnected sends the
    // latest one, so states in between are not queued.
    if (state_ == TState::Connected) {
        client_->Publish(Topic("state"), stateJson_, true);
    }
}

void TMqttService::MqttConnected() {
    // Runs on every connection, the first and each one after a loss. The apply subscription is
    // asked for before the room is announced as on line, so whoever sees "true" can send a
    // command. The state waits for the feed's first document when there is none yet.
    client_->Subscribe(Topic("apply"));
    if (settings_.overview) {
        for (const QString& pattern : TMqttOverview::Patterns()) {
            client_->Subscribe(pattern);
        }
    }
    client_->Publish(Topic("online"), "true", true);
    if (!stateJson_.isEmpty()) {
        client_->Publish(Topic("state"), stateJson_, true);
    }
    if (settings_.homeAssistant) {
        Announce();
    }
    // Last, so that listeners to changed() run after the messages above have been handed to the
    // client.
    Become(TState::Connected);
}

void TMqttService::Announce() {
    const QString name = QString::fromStdString(settings_.roomName);
    for (const THomeAssistantDiscovery::TConfig& config :
         THomeAssistantDiscovery::Configs(Room(), name)) {
        // Retained, so that Home Assistant also finds the room when it starts after the clock.
        client_->Publish(config.topic, config.payload, true);
    }
}

// A refused login stays refused until the broker takes it: losing that connection is no news.
void TMqttService::MqttLost(const QString& /*reason*/) {
    if (state_ != TState::Refused) {
        Become(TState::Connecting);
    }
}

// Said once, whatever the retries: the password is never part of it.
void TMqttService::MqttRefused(const QString& reason) {
    const QString refusal = QStringLiteral("the MQTT broker %1 refuses the login: %2")
                                .arg(QString::fromStdString(settings_.broker), reason);
    // Tested before Become, which sets the very state this looks at.
    if (state_ != TState::Refused) {
        PrintLine(refusal);
    }
    Become(TState::Refused, refusal);
}

void TMqttService::MqttReceived(const TMqttMessage& message) {
    // The apply topic comes first and is taken whether or not the overview is on. The overview's
    // patterns match any room id, this room's included.
    if (message.topic == Topic("apply")) {
        Apply(message);
    } else if (settings_.overview) {
        overview_.Take(message);
    }
}

// Every command is answered, on the response topic the sender gave or on the room's reply
// topic, so that a sender never sends again one that was applied.
void TMqttService::Apply(const TMqttMessage& message) {
    // The empty text means applied, so a refused command is answered with {"error":"…","ok":false}
    // and an applied one with {"ok":true}.
    const QString refusal = Refusal(message);
    QJsonObject reply{{QStringLiteral("ok"), refusal.isEmpty()}};
    if (!refusal.isEmpty()) {
        reply.insert(QStringLiteral("error"), refusal);
    }
    const QString topic = message.responseTopic.isEmpty() ? Topic("reply") : message.responseTopic;
    client_->Reply(topic, QJsonDocument(reply).toJson(QJsonDocument::Compact), message.correlation);
}

// The command's refusal, or the empty text once it is applied.
QString TMqttService::Refusal(const TMqttMessage& message) {
    const TMqttCommand command = TMqttCommand::Read(message);
    if (!command.refusal.isEmpty()) {
        return command.refusal;
    }
    QString refused;
    const QString token = web_.ControlToken(refused);
    // An empty control token refuses every command; without that test a command with an empty
    // token would match it.
    if (token.isEmpty() || !SameToken(command.token.toStdString(), token.toStdString())) {
        return QStringLiteral("the control token is wrong");
    }
    const TRemoteArguments read = ReadRemoteArguments(command.arguments);
    if (read.Refused()) {
        return read.refusal;
    }
    // Options that read well may still be ones not taken from the network, so this comes after the
    // reading and before anything is applied.
    if (QString network = RefusedOverTheNetwork(read.options); !network.isEmpty()) {
        return network;
    }
    // The journal names the broker as where the command came from.
    TLaunchOptions options = read.options;
    options.origin.source = JournalSource::kMqtt;
    // The arguments are recorded as they were sent; the token is not among them.
    for (const QString& argument : command.arguments) {
        options.origin.arguments.push_back(argument.toStdString());
    }
    const TApplyResult applied = requests_.Request(options);
    return applied.ok ? QString() : QString::fromStdString(applied.error);
}

// Topic("state") for the room "hall" gives "pavrelo/hall/state". The room is read at each call, so
// the topics follow settings_ at once.
QString TMqttService::Topic(const char* leaf) const {
    return QStringLiteral("pavrelo/%1/%2").arg(Room(), QLatin1String(leaf));
}

QString TMqttService::StateName() const {
    switch (state_) {
        case TState::Off:
            return QStringLiteral("off");
        case TState::Connecting:
            return QStringLiteral("connecting");
        case TState::Connected:
            return QStringLiteral("connected");
        case TState::Refused:
            return QStringLiteral("refused");
    }
    return {};
}

// Both values are compared before they are set, and the signal goes out after, so a listener reads
// the new pair. A retry refused with the same text changes neither and emits nothing. Leaving out
// the refusal clears the former one.
void TMqttService::Become(TState state, const QString& refusal) {
    const bool moved = state != state_ || refusal != refusal_;
    state_ = state;
    refusal_ = refusal;
    if (moved) {
        emit changed();
    }
}
