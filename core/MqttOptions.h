#pragma once

#include <optional>
#include <string>

// What a command line asks of the broker's connection. No password: that stays in the file.
struct TMqttOptions {
    std::optional<std::string> broker;  // "host:port", checked already
    std::optional<std::string> room;    // checked already
    bool off = false;

    bool Asked() const { return broker.has_value() || room.has_value() || off; }

    bool operator==(const TMqttOptions&) const = default;
};
