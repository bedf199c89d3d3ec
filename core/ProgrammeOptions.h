#pragma once

#include <optional>
#include <string>

// What a command line asks of the programme of periods.
struct TProgrammeOptions {
    enum class TStep { None, Next, Previous, Item };

    std::optional<std::string> file;  // a programme file to load, as an absolute path
    TStep step = TStep::None;
    int item = 0;  // 0-based, for TStep::Item

    bool Asked() const { return file.has_value() || step != TStep::None; }

    bool operator==(const TProgrammeOptions&) const = default;
};
