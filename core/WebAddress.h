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
    // Whether only this computer reaches it: 127.0.0.0/8, also written as IPv6, or ::1.
    bool Loopback() const;

    bool operator==(const TWebAddress&) const = default;
};

// Reads "ADDRESS:PORT"; a host name is refused, so that what the server binds to never depends
// on a name service.
TOptionValue<TWebAddress> ParseWebAddress(std::string_view text);

// The control page's address at the address, "http://127.0.0.1:8730/control#t=TOKEN": the token
// goes in the fragment, which a browser keeps to itself, so that it is never in a request line,
// a proxy's log or a Referer.
std::string ControlPageAddress(const TWebAddress& at, std::string_view controlToken);
