#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/JournalEntry.h"

// The longest line of a day's file that is read; a longer one is no line the clock wrote.
inline constexpr std::size_t kMaxJournalLineBytes = std::size_t{64} * 1024;

// One entry as one line of the day's file, with its newline: tab-separated moment (local ISO
// 8601 to the second), trust, kind, source and then each field as key=value. A backslash, a tab,
// a newline, a carriage return, an "=" and every other control byte are written as escapes
// ("\\", "\t", "\n", "\r", "\=", "\xHH"), so a line holds no tab but its separators and no
// newline but its end.
std::string JournalLine(const TJournalEntry& entry);

// The entry one line stands for (without its newline), or none when it is not one the clock
// could have written: a moment that is no date and time, a trust or a kind unknown in form, a
// field without its "=" or given twice, a broken escape, bytes that are not UTF-8.
std::optional<TJournalEntry> ReadJournalLine(std::string_view line);
