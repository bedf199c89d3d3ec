#pragma once

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

// A port nobody listens on just now.
inline quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A port nobody listens on just now on any address, below the range the system hands out to
// clients' sockets: a server moved to every address of the machine cannot then meet another
// program's connection that happens to have been given it.
inline quint16 FreeNetworkPort() {
    constexpr int kLowest = 20000;
    constexpr int kRange = 12000;
    const int first = QRandomGenerator::global()->bounded(kRange);
    for (int step = 0; step < kRange; ++step) {
        QTcpServer probe;
        const auto port = static_cast<quint16>(kLowest + (first + step) % kRange);
        if (probe.listen(QHostAddress::Any, port)) {
            return port;
        }
    }
    return 0;
}
