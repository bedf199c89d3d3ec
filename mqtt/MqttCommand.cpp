/*
 * Turns a broker message into a token and a list of arguments, or into a one-line refusal. The
 * checks run from the outside in: size, JSON, token, args, then each argument. The first one that
 * fails ends the reading, and its refusal carries neither token nor arguments.
 */
#include "mqtt/MqttCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "mqttapi/MqttMessage.h"

namespace {

TMqttCommand Refused(const QString& refusal) {
    return {{}, {}, refusal};
}

}  // namespace

TMqttCommand TMqttCommand::Read(const TMqttMessage& message) {
    // Checked first because such a message comes without its payload, which would otherwise be
    // refused as bad JSON.
    if (message.tooLarge) {
        return Refused(QStringLiteral("the command is over 16 KiB"));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(message.payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return Refused(QStringLiteral("the command is not a JSON object"));
    }
    const QJsonObject command = document.object();
    const QJsonValue token = command.value(QStringLiteral("token"));
    const QJsonValue args = command.value(QStringLiteral("args"));
    // A missing key gives an undefined value, which is no string, so absent and mistyped tokens
    // are refused alike. An empty string passes here.
    if (!token.isString()) {
        return Refused(QStringLiteral("the command has no token"));
    }
    if (!args.isArray()) {
        return Refused(QStringLiteral("the command's args are not a list"));
    }
    TMqttCommand read{token.toString(), {}, {}};
    const QJsonArray list = args.toArray();
    // One argument that is not a string drops those already read; an empty list reads as no
    // arguments.
    for (const auto& argument : list) {
        if (!argument.isString()) {
            return Refused(QStringLiteral("the command's args are not all texts"));
        }
        read.arguments.append(argument.toString());
    }
    return read;
}
