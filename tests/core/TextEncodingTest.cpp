/*
 * Runs two tables of raw bytes through the encoding functions: IsUtf8 must tell whether they are
 * well-formed UTF-8, and Cp932ToUtf8 must convert code page 932 text or return nothing.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::string_view_literals;

TEST(TextEncoding, AcceptsOnlyWellFormedUtf8) {
    // The accepted rows reach up to the last code point, and refused ones start just past it. The
    // sv suffix keeps the full length of the text with a zero byte, which a plain literal would
    // cut after the first letter.
    const std::vector<std::pair<std::string_view, bool>> cases = {
        {"", true},
        {"title,duration", true},
        {"a\0b"sv, true},
        {"タイトル", true},
        {"\xC2\x80", true},
        {"\xEF\xBF\xBF", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xC0\xAF", false},          // overlong
        {"\xC1\xBF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xF0\x80\x80\xAF", false},  // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xED\xBF\xBF", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xF5\x80\x80\x80", false},  // past U+10FFFF
        {"\x80", false},              // continuation alone
        {"\xE3\x82", false},          // cut short
        {"\xC3\x28", false},          // no continuation
        {"\xFF", false},
        {"\x83\x5E\x83\x43", false},  // Shift_JIS
    };
    for (const auto& [bytes, utf8] : cases) {
        // PrintToString escapes unprintable bytes, so a failure shows which row it was.
        EXPECT_EQ(IsUtf8(bytes), utf8) << testing::PrintToString(std::string(bytes));
    }
}

TEST(TextEncoding, ConvertsWindowsShiftJisOrNothing) {
    // Empty input converts to an empty string, which is not the same as nullopt; a lead byte
    // without a valid second byte gives nullopt.
    const std::vector<std::pair<std::string_view, std::optional<std::string>>> cases = {
        {"", ""},
        {"title,1:00", "title,1:00"},
        {"\x83\x5E\x83\x43\x83\x67\x83\x8B", "タイトル"},
        {"\x8E\x9E\x8A\xD4", "時間"},
        {"\xB1", "ｱ"},           // half-width katakana, one byte
        {"\x87\x40", "①"},       // a code page 932 addition
        {"\x81\x60", "～"},      // as Windows maps it, not the wave dash
        {"\x83", std::nullopt},  // cut short
        {"\x83\x20", std::nullopt},
        {"\xA0", std::nullopt},
    };
    for (const auto& [bytes, utf8] : cases) {
        EXPECT_EQ(Cp932ToUtf8(bytes), utf8) << testing::PrintToString(std::string(bytes));
    }
}
