#pragma once

#include <QString>
#include <QStringList>

struct TMqttMessage;

// A command sent to the room's apply topic, {"token": "…", "args": ["--next"]}, as read before
// the token is checked: anyone on the broker may send one, so anything else is refused whole.
struct TMqttCommand {
    QString token;
    QStringList arguments;
    // One line; empty when the command reads.
    QString refusal;

    static TMqttCommand Read(const TMqttMessage& message);
};
