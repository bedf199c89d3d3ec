#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// What a value read from a file or a command line may be padded with.
inline constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c, std::string_view blanks = kBlanks);
// The text without blanks at either end.
std::string_view Trimmed(std::string_view text, std::string_view blanks = kBlanks);

// The text as a number when it is minDigits to maxDigits ASCII digits and nothing else; a long
// run of digits stops growing at a ceiling far past every range read, instead of overflowing.
std::optional<int> ReadNumber(std::string_view text, std::size_t minDigits, std::size_t maxDigits);
