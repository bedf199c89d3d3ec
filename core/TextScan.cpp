/*
 * Small scanning helpers for padded values and numbers; they work on views, so what Trimmed
 * returns is valid only as long as the caller's text.
 */
#include "core/TextScan.h"

#include <algorithm>

namespace {

constexpr int kNumberCeiling = 1'000'000;

}  // namespace

bool IsBlank(char c, std::string_view blanks) {
    return blanks.find(c) != std::string_view::npos;
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::optional<int> ReadNumber(std::string_view text, std::size_t minDigits, std::size_t maxDigits) {
    if (text.size() < minDigits || text.size() > maxDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Capping at each digit keeps the next step at 10,000,009 or less, within an int, however
        // many digits maxDigits lets through.
        value = std::min(value * 10 + (c - '0'), kNumberCeiling);
    }
    return value;
}
