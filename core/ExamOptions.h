#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Allowance.h"

// What a command line or the exam window asks of the examination board.
struct TExamOptions {
    std::optional<std::vector<TAllowance>> allowances;
    std::optional<std::string> centre;
    std::optional<std::string> subject;
    std::optional<std::string> paper;
    bool stop = false;
    bool resume = false;
    // The last sitting's details and allowances become the period's own, from a day before.
    bool takeUpLast = false;

    bool Asked() const {
        return allowances || centre || subject || paper || stop || resume || takeUpLast;
    }

    bool operator==(const TExamOptions&) const = default;
};
