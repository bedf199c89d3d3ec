#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateTime.h"

// The command line's result type (core/LaunchOptions.h), which reads its exam options through
// this header: declared here so that the two headers do not include each other.
template <typename T>
struct TOptionValue;

// Extra time a candidate is allowed: a share of the period's limit ("25%") or a number of
// minutes ("+15").
struct TAllowance {
    enum class TKind { Percent, Minutes };

    TKind kind = TKind::Percent;
    int value = 0;

    bool operator==(const TAllowance&) const = default;
};

// "25%" (1 to 300 percent) or "+15" (1 to 600 minutes).
TOptionValue<TAllowance> ParseAllowance(std::string_view text);
// As written: "25%", "+15".
std::string FormatAllowance(const TAllowance& allowance);
// A list separated by commas, "25%,50%,+15"; empty text is no allowance. At most
// kMaxAllowances, none twice.
TOptionValue<std::vector<TAllowance>> ParseAllowances(std::string_view text);
std::string FormatAllowances(const std::vector<TAllowance>& allowances);
constexpr int kMaxAllowances = 8;

// How the room's display names it: "25%延長", "15分延長".
std::string AllowanceLabel(const TAllowance& allowance);

// The time the allowance adds to a limit, both in milliseconds.
std::int64_t AllowanceExtraMilliseconds(const TAllowance& allowance, std::int64_t limitMs);

// The finish of a candidate with the allowance: the start, the limit made longer by it, and the
// time the clock was stopped.
TDateTime AllowanceFinish(const TAllowance& allowance, TDateTime start, TDateTime limit,
                          TDateTime stopped);
