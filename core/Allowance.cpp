/*
 * Reads, checks and writes extra-time allowances and works out the finish they give.
 * ParseAllowance first reads the form and then checks the range; ParseAllowances does this for
 * each piece between commas and gives up the whole list at the first refusal. FormatAllowance
 * writes the same form back, also for the message about a repeated entry. The times are counted in
 * whole milliseconds and become days only at the end.
 */
#include "core/Allowance.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/LaunchOptions.h"
#include "core/TextFormats.h"
#include "core/TextScan.h"

namespace {

// InRange and the refusal's text share these two, so the message names the bounds that are
// checked.
constexpr int kMaxPercent = 300;
constexpr int kMaxMinutes = 600;
std::optional<int> ReadDigits(std::string_view text) {
    return ReadNumber(text, 1, text.size());
}

// "25%" or "+15", with no check of the range.
std::optional<TAllowance> ReadAllowance(std::string_view text) {
    // The length test turns away a lone sign with no number. A bare "25" fits neither form and
    // gives nothing.
    if (text.size() > 1 && text.back() == '%') {
        const std::optional<int> percent = ReadDigits(text.substr(0, text.size() - 1));
        return percent ? std::optional(TAllowance{TAllowance::TKind::Percent, *percent})
                       : std::nullopt;
    }
    if (text.size() > 1 && text.front() == '+') {
        const std::optional<int> minutes = ReadDigits(text.substr(1));
        return minutes ? std::optional(TAllowance{TAllowance::TKind::Minutes, *minutes})
                       : std::nullopt;
    }
    return std::nullopt;
}

bool InRange(const TAllowance& allowance) {
    // Each kind has its own top: 400% is refused, while +400 passes.
    const int most = allowance.kind == TAllowance::TKind::Percent ? kMaxPercent : kMaxMinutes;
    return allowance.value >= 1 && allowance.value <= most;
}

std::string Refusal(const std::string& what) {
    return "--allowances " + what;
}

}  // namespace

TOptionValue<TAllowance> ParseAllowance(std::string_view text) {
    const std::string_view item = Trimmed(text);
    const std::optional<TAllowance> allowance = ReadAllowance(item);
    if (!allowance) {
        return {std::nullopt, Refusal("wants 25% or +15, not '" + std::string(item) + "'")};
    }
    if (!InRange(*allowance)) {
        return {std::nullopt,
                Refusal(std::string(item) + Format(" is out of range: 1%% to %d%%, +1 to +%d",
                                                   kMaxPercent, kMaxMinutes))};
    }
    return {allowance, {}};
}

std::string FormatAllowance(const TAllowance& allowance) {
    return allowance.kind == TAllowance::TKind::Percent ? Format("%d%%", allowance.value)
                                                        : Format("+%d", allowance.value);
}

TOptionValue<std::vector<TAllowance>> ParseAllowances(std::string_view text) {
    std::vector<TAllowance> allowances;
    // Blank text is a valid empty list; in the loop it would be refused as a malformed item.
    if (Trimmed(text).empty()) {
        return {allowances, {}};
    }
    std::size_t from = 0;
    // The bound is inclusive so that "25%," is refused: its second turn starts at 4, the text's
    // size, and finds an empty piece. In "25%,+15" the turns start at 0 and 4, and 8 ends the
    // loop.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        TOptionValue<TAllowance> item = ParseAllowance(text.substr(from, comma - from));
        if (!item.value) {
            return {std::nullopt, std::move(item.error)};
        }
        // Parsed values are compared, so spaces around an item do not hide a repeat.
        if (std::find(allowances.begin(), allowances.end(), *item.value) != allowances.end()) {
            return {std::nullopt, Refusal(FormatAllowance(*item.value) + " is given twice")};
        }
        allowances.push_back(*item.value);
        from = comma + 1;
    }
    // Counted after the loop, so that the message can give the full number.
    if (allowances.size() > static_cast<std::size_t>(kMaxAllowances)) {
        return {std::nullopt, Refusal(Format("takes at most %d allowances, not %zu", kMaxAllowances,
                                             allowances.size()))};
    }
    return {allowances, {}};
}

std::string FormatAllowances(const std::vector<TAllowance>& allowances) {
    std::string text;
    for (const TAllowance& allowance : allowances) {
        if (!text.empty()) {
            text += ',';
        }
        text += FormatAllowance(allowance);
    }
    return text;
}

std::string AllowanceLabel(const TAllowance& allowance) {
    return allowance.kind == TAllowance::TKind::Percent ? Format("%d%%延長", allowance.value)
                                                        : Format("%d分延長", allowance.value);
}

std::int64_t AllowanceExtraMilliseconds(const TAllowance& allowance, std::int64_t limitMs) {
    // Multiplying before dividing keeps the share exact to the millisecond: 25% of 3,600,000 is
    // 900,000.
    return allowance.kind == TAllowance::TKind::Percent ? limitMs * allowance.value / 100
                                                        : allowance.value * std::int64_t{60'000};
}

// Counted in whole milliseconds, so that a share of the limit adds up exactly before the
// finish is cut to the second.
TDateTime AllowanceFinish(const TAllowance& allowance, TDateTime start, TDateTime limit,
                          TDateTime stopped) {
    const std::int64_t limitMs = RoundToMilliseconds(limit);
    const std::int64_t extraMs = AllowanceExtraMilliseconds(allowance, limitMs);
    // The stopped time is added after the share is taken, so a percentage does not lengthen it. An
    // hour's limit with 25% and two minutes stopped gives 4,620,000 ms, 77 minutes after the
    // start.
    const std::int64_t afterStartMs = limitMs + extraMs + RoundToMilliseconds(stopped);
    return TruncateTime(start + static_cast<double>(afterStartMs) / kMillisecondsPerDay, false);
}
