#pragma once

#include <string>
#include <string_view>

#include "core/LaunchOptions.h"

// Where the web server listens: an IPv4 address, or an IPv6 one in brackets, and a port.
struct TWebAddress {
    std::string host;  // without brackets
    int port = 0;

    // As written in the settings: "127.0.0.1:8730", "[::1]:8730".
    std::string Text() const;

    bool operator==(const TWebAddress&) const = default;
};

// Reads "ADDRESS:PORT"; a host name is refused, so that what the server binds to never depends
// on a name service.
TOptionValue<TWebAddress> ParseWebAddress(std::string_view text);
