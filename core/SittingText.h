#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Paper.h"

// The sitting's values as the settings file's exam section keeps them, each on one line.

// "2027-01-01T09:30:00/2027-01-01T09:40:00 2027-01-01T10:05:00/": each stop's beginning and
// end, a standing one without its end, separated by spaces.
std::string StopSpansText(const std::vector<TStopSpan>& stops);
// Nothing where a stop does not read, ends before it begins, or one but the last stands.
std::optional<std::vector<TStopSpan>> ParseStopSpans(std::string_view text);

// The paper's details, duration, start and own allowances as one CSV line of the papers file's
// columns in its order, without the line break.
std::string PaperLine(const TPaper& paper);
// Nothing where the line does not read as one.
std::optional<TPaper> ParsePaperLine(std::string_view text);
