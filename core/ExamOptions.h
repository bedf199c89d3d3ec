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
    // A papers file to sit, by its absolute path; a paper to stop or resume on its own, from 0.
    std::optional<std::string> papersFile;
    std::optional<int> stopPaper;
    std::optional<int> resumePaper;

    bool Asked() const {
        return allowances || centre || subject || paper || stop || resume || takeUpLast ||
               papersFile || stopPaper || resumePaper;
    }

    bool operator==(const TExamOptions&) const = default;
};
