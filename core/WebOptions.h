#pragma once

#include <optional>
#include <string>

// What a command line asks of the web server.
struct TWebOptions {
    std::optional<std::string> listen;  // "ADDRESS:PORT", checked already
    bool off = false;
    bool renewTokens = false;

    bool Asked() const { return listen.has_value() || off || renewTokens; }

    bool operator==(const TWebOptions&) const = default;
};
