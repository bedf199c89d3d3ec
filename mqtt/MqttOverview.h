#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>

struct TMqttMessage;

// Every room's state and presence as the broker carries them, for the venue's overview: what
// other clocks publish is outside input, so a message for a room id that is no room id, over
// 16 KiB, or for a room past the 500th is skipped, and what is kept stays bounded.
class TMqttOverview : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kRoomLimit = 500;

    // The topics to subscribe to.
    static QStringList Patterns();

    // True when the message was one of the overview's topics, handed on or skipped.
    bool Take(const TMqttMessage& message);

signals:
    // The room's state document as published (empty: the room's retained state cleared).
    void roomStateReceived(const QString& room, const QByteArray& payload);
    void roomOnlineReceived(const QString& room, bool online);

private:
    bool Known(const QString& room);

    QSet<QString> rooms_;
};
