/*
 * Turns the address a server listens on into links a browser can open. A wildcard address is no
 * use in a link, so it is replaced by the machine's own IPv4 addresses; any other address gives
 * exactly one link.
 */
#include "webserver/PageAddresses.h"

#include <QNetworkInterface>
#include <QUrl>
#include <QUrlQuery>

namespace {

QString PageAddress(const QHostAddress& host, quint16 port, const QString& viewToken) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host.toString());
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    // With port 8080 and token abc the address ends in ":8080/?t=abc".
    url.setQuery(QStringLiteral("t=") + viewToken);
    return url.toString();
}

QList<QHostAddress> InterfaceAddresses() {
    QList<QHostAddress> addresses;
    const QNetworkInterface::InterfaceFlags wanted =
        QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        // Both flags must be set, hence the comparison with the whole mask. Loopback interfaces
        // are skipped here because their address is appended once after the loop, which also keeps
        // the list from ever being empty.
        if ((interface.flags() & wanted) != wanted ||
            interface.flags().testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                addresses.append(entry.ip());
            }
        }
    }
    addresses.append(QHostAddress(QHostAddress::LocalHost));
    return addresses;
}

}  // namespace

QStringList PageAddressesFor(const QHostAddress& listening, quint16 port,
                             const QString& viewToken) {
    const bool everyAddress = listening == QHostAddress(QHostAddress::Any) ||
                              listening == QHostAddress(QHostAddress::AnyIPv4) ||
                              listening == QHostAddress(QHostAddress::AnyIPv6);
    const QList<QHostAddress> hosts = everyAddress ? InterfaceAddresses() : QList{listening};
    QStringList pages;
    for (const QHostAddress& host : hosts) {
        pages.append(PageAddress(host, port, viewToken));
    }
    return pages;
}
