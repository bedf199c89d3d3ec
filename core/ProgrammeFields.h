#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/LaunchOptions.h"
#include "core/ProgrammeItem.h"

// The text of each field of a programme item, as a file holds it and as the programme window
// edits it: read, checked against the clock's ranges, and written back. A refusal is a short
// phrase saying what the value must be.

// "H:MM" or "H:MM:SS": more than zero, at most 72:00:00.
TOptionValue<int> ParseDuration(std::string_view text);
// "H:MM" for whole minutes, "H:MM:SS" otherwise.
std::string FormatDuration(int seconds);

// How an item begins.
struct TStartRule {
    TItemStart kind = TItemStart::AfterNext;
    int fixedMinuteOfDay = 0;

    bool operator==(const TStartRule&) const = default;
};
// Empty (after the operator's next), "linked", or a clock time "HH:MM" (also "H:MM").
TOptionValue<TStartRule> ParseStartRule(std::string_view text);
std::string FormatStartRule(const TStartRule& rule);

// A warning lead in minutes, within the clock's range; empty text is no lead of its own.
TOptionValue<std::optional<int>> ParseLead(std::string_view text);
std::string FormatLead(const std::optional<int>& lead);

// The checks between fields of one item: both leads given are in order.
std::optional<std::string> CheckItem(const TProgrammeItem& item);
