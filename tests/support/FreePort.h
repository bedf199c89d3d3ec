#pragma once

#include <QHostAddress>
#include <QTcpServer>

// A port nobody listens on just now.
inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
