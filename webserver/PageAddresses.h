#pragma once

#include <QHostAddress>
#include <QStringList>

// The page's address with its view token for each address a server listening on the given one
// answers on: for every address (0.0.0.0 or ::) each IPv4 address of the network interfaces
// that are up, the loopback one last; for a single address, just it.
QStringList PageAddressesFor(const QHostAddress& listening, quint16 port, const QString& viewToken);
