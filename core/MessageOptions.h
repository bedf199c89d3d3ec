#pragma once

#include <optional>
#include <string>

// What a command line asks of the message to the presenter.
struct TMessageOptions {
    std::optional<std::string> text;  // a message to show
    bool flash = false;               // shown flashing
    bool clear = false;

    bool Asked() const { return text.has_value() || clear; }

    bool operator==(const TMessageOptions&) const = default;
};
