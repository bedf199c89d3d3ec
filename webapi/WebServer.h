#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class TWebHost;

// The clock's web server: the page, its WebSocket and the HTTP API, run on a thread of its own
// so that no client can slow the clock. It lives in a module of its own, opened only when the
// server is turned on or its addresses are asked for, so that a clock without it loads none of
// the network libraries. Every member is called on the host's thread.
class TWebServer {
public:
    virtual ~TWebServer() = default;

    // Serves on the address ("127.0.0.1", "0.0.0.0", "::1", ...) and port with the two tokens
    // (32 lowercase hex digits each), closing any earlier listening first. The empty text once
    // it listens, else why not ("the port is in use", ...), and then it serves nothing.
    virtual QString Listen(const QString& address, quint16 port, const QString& viewToken,
                           const QString& controlToken) = 0;
    // How many connections one client address may hold at once, from the next connection on.
    virtual void SetConnectionsPerAddress(int connections) = 0;
    // Stops serving and drops every client.
    virtual void Close() = 0;
    // New tokens for the server as it listens: clients holding the old ones are dropped.
    virtual void SetTokens(const QString& viewToken, const QString& controlToken) = 0;
    // The clock's state as a JSON object (see the page's protocol): kept for /api/status and
    // sent to every viewer. The host calls it on every change other than the seconds running on.
    virtual void Publish(const QByteArray& statusJson) = 0;
    // The venue's rooms as a JSON object ({"rooms":[...]}), kept for /api/venue. The host calls
    // it after the rooms change.
    virtual void PublishVenue(const QByteArray& venueJson) = 0;
    // The page's address, token included, for each address the server answers on: one for a
    // single address, one per network interface for 0.0.0.0. Empty while it does not listen.
    virtual QStringList PageAddresses() const = 0;
    // The text as a QR code, one pixel a module with a four-module quiet zone; null when the
    // text does not fit one.
    virtual QImage QrCode(const QString& text) const = 0;
};

// The module's one exported function, looked up by name: a new server for the host, which
// outlives it.
extern "C" {
using TCreateWebServer = TWebServer* (*)(TWebHost* host);
}
inline constexpr const char* kCreateWebServerSymbol = "PavreloCreateWebServer";
