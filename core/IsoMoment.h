#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

// The local ISO 8601 forms the journal names its moments and days in.

// "2027-01-01T10:12:40" as a moment; nothing for anything else.
std::optional<TDateTime> ParseIsoMoment(std::string_view text);

// "2027-01-01" as that day's midnight; nothing for anything else or a day no calendar has.
std::optional<TDateTime> ParseIsoDay(std::string_view text);

// The moment's day, "2027-01-01".
std::string IsoDay(TDateTime moment);
