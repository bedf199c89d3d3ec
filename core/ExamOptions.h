/*
 * Holds the examination options of one command line, where an empty optional means the option was
 * not given.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Allowance.h"

// What a command line asks of the examination board.
struct TExamOptions {
    std::optional<std::vector<TAllowance>> allowances;
    std::optional<std::string> centre;
    std::optional<std::string> subject;
    std::optional<std::string> paper;
    bool stop = false;
    bool resume = false;

    // Tests presence, not content: a list or a string that was given but is empty still counts.
    bool Asked() const { return allowances || centre || subject || paper || stop || resume; }

    bool operator==(const TExamOptions&) const = default;
};
