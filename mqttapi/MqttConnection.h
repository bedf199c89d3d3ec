#pragma once

#include <QByteArray>
#include <QString>

// How the broker module connects: where, as whom, over TLS when a certificate authority is
// given, and the will the broker publishes, retained, when the connection is lost.
struct TMqttConnection {
    QString host;
    int port = 0;
    QString clientId;
    QString username;  // empty: no login
    QString password;
    QString caFile;  // empty: plain TCP
    int keepAliveSeconds = 10;
    QString willTopic;
    QByteArray willPayload;
};
