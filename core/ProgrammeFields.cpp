/*
 * Converts single programme fields between text and values: durations in seconds, start rules and
 * warning leads in minutes. The parsers trim the text and return either a value or the refusal to
 * show, and the formatters write forms that the parsers accept. CheckItem covers the one rule that
 * spans two fields, so it belongs after both leads have been parsed.
 */
#include "core/ProgrammeFields.h"

#include <algorithm>

#include "core/ClockRules.h"
#include "core/TextFormats.h"
#include "core/TextScan.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kMaxDurationSeconds = kMaxLimitHours * kSecondsPerHour;

const std::string kDurationRefusal = "時間は H:MM か H:MM:SS で、0 より長く 72:00:00 まで";
const std::string kStartRefusal = "開始は空欄、linked か 00:00 から 23:59 の HH:MM";
const std::string kLinkedWord = "linked";
const std::string kLinkedWordJapanese = "連続";

// "H:MM" or "H:MM:SS" into seconds, with the minutes and seconds below 60.
std::optional<int> ReadDurationSeconds(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> hours = ReadNumber(text.substr(0, colon), 1, text.size());
    const std::string_view rest = text.substr(colon + 1);
    // With "1:30:15" the rest is "30:15", five characters with a colon at index 2, giving 3600 +
    // 1800 + 15 = 5415 seconds. With "1:30" the rest is "30" and the seconds count as 0.
    const bool withSeconds = rest.size() == 5 && rest[2] == ':';
    const std::optional<int> minutes = ReadNumber(rest.substr(0, 2), 2, 2);
    // substr(3) is reached only when the rest has five characters; on a shorter rest it could
    // throw.
    const std::optional<int> seconds =
        withSeconds ? ReadNumber(rest.substr(3), 2, 2) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || (rest.size() != 2 && !withSeconds) || *minutes > 59 ||
        *seconds > 59) {
        return std::nullopt;
    }
    // Capping the hours one above the limit keeps the multiplication from overflowing on a huge
    // number, yet leaves the result too long, so ParseDuration still refuses it.
    return std::min(*hours, kMaxLimitHours + 1) * kSecondsPerHour + *minutes * kSecondsPerMinute +
           *seconds;
}

// Setting bit 0x20 turns an ASCII capital into its small letter, so "Linked" and "LINKED" match
// too. The Japanese word must match exactly.
bool IsLinkedWord(std::string_view text) {
    return text == kLinkedWordJapanese ||
           std::equal(text.begin(), text.end(), kLinkedWord.begin(), kLinkedWord.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// "HH:MM" or "H:MM" into the minute of the day.
std::optional<int> ReadClockMinute(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> hour = ReadNumber(text.substr(0, colon), 1, 2);
    const std::optional<int> minute = ReadNumber(text.substr(colon + 1), 2, 2);
    if (!hour || !minute || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    // "9:05" gives 9 * 60 + 5 = 545.
    return *hour * 60 + *minute;
}

}  // namespace

TOptionValue<int> ParseDuration(std::string_view text) {
    const std::optional<int> seconds = ReadDurationSeconds(Trimmed(text));
    // A zero length such as "0:00" is well formed but refused here; exactly the maximum is
    // accepted.
    if (!seconds || *seconds <= 0 || *seconds > kMaxDurationSeconds) {
        return {std::nullopt, kDurationRefusal};
    }
    return {seconds, {}};
}

// Seconds appear only when they are not zero: 5400 becomes "1:30" and 5415 becomes "1:30:15".
// Hours are not wrapped into days.
std::string FormatDuration(int seconds) {
    const int hours = seconds / kSecondsPerHour;
    const int minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const int rest = seconds % kSecondsPerMinute;
    if (rest == 0) {
        return Format("%d:%02d", hours, minutes);
    }
    return Format("%d:%02d:%02d", hours, minutes, rest);
}

TOptionValue<TStartRule> ParseStartRule(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    // Blank text is a valid answer and gives the default rule, not a refusal.
    if (trimmed.empty()) {
        return {TStartRule{}, {}};
    }
    if (IsLinkedWord(trimmed)) {
        return {TStartRule{TItemStart::Linked, 0}, {}};
    }
    const std::optional<int> minute = ReadClockMinute(trimmed);
    if (!minute) {
        return {std::nullopt, kStartRefusal};
    }
    return {TStartRule{TItemStart::Fixed, *minute}, {}};
}

std::string FormatStartRule(const TStartRule& rule) {
    switch (rule.kind) {
        case TItemStart::AfterNext:
            // Written as an empty field, since this rule has no word of its own.
            return {};
        case TItemStart::Linked:
            return kLinkedWord;
        case TItemStart::Fixed:
            // The hour is padded to two digits, so minute 545 comes out as "09:05" even if it was
            // read from "9:05".
            return Format("%02d:%02d", rule.fixedMinuteOfDay / 60, rule.fixedMinuteOfDay % 60);
    }
    return {};
}

// The two optionals mean different things: an empty outer one is a refusal, while an empty inner
// one is an accepted blank, meaning no lead.
TOptionValue<std::optional<int>> ParseLead(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) {
        TOptionValue<std::optional<int>> none;
        // Fills the outer optional with an empty inner one. Without this, the blank would carry no
        // value and a caller would leave its old lead in place.
        none.value.emplace();
        return none;
    }
    const std::optional<int> minutes = ReadNumber(trimmed, 1, trimmed.size());
    if (!minutes || !LeadInRange(*minutes)) {
        return {std::nullopt, Format("空欄か %d から %d の分", kMinLead, kMaxLead)};
    }
    return {*minutes, {}};
}

std::string FormatLead(const std::optional<int>& lead) {
    return lead ? std::to_string(*lead) : std::string();
}

// The order matters only when both leads are set; an item with one lead or none passes.
std::optional<std::string> CheckItem(const TProgrammeItem& item) {
    if (item.yellow && item.red && !LeadsInOrder(*item.yellow, *item.red)) {
        return "黄は赤と同じか、それより長い分";
    }
    return std::nullopt;
}
