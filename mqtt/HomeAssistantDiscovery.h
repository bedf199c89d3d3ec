#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The retained configuration messages by which Home Assistant finds a room on its own: the
// state, the remaining seconds, the running item, and whether a period is in progress, each read
// from the room's state topic and available while the room is online.
class THomeAssistantDiscovery {
public:
    struct TConfig {
        QString topic;
        QByteArray payload;
    };

    static QList<TConfig> Configs(const QString& room, const QString& roomName);
};
