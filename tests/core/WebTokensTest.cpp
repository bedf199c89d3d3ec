/*
 * Checks the making, the recognising and the comparing of web tokens. Fresh tokens must pass the
 * same format check that the table of texts pins down, so the two sides cannot drift apart.
 * Comparison is tested on short texts that are not tokens themselves, so it must not depend on the
 * format.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/WebTokens.h"

namespace {

TEST(WebTokens, NewTokensAre128RandomBitsInLowercaseHex) {
    std::set<std::string> seen;
    std::set<char> digits;
    for (int i = 0; i < 200; ++i) {
        const std::optional<std::string> token = NewWebToken();
        // Making a token can yield nothing, so the test stops here before the value is
        // dereferenced.
        ASSERT_TRUE(token);
        EXPECT_TRUE(IsWebToken(*token)) << *token;
        seen.insert(*token);
        digits.insert(token->begin(), token->end());
    }
    // A set drops duplicates, so a size of 200 means that no token came twice.
    EXPECT_EQ(seen.size(), 200U);
    // Two hundred tokens use every hex digit: none is stuck.
    EXPECT_EQ(digits.size(), 16U);
}

struct TokenTextCase {
    const char* text;
    bool token;
};

class WebTokenTextTest : public ::testing::TestWithParam<TokenTextCase> {};

TEST_P(WebTokenTextTest, IsAToken) {
    EXPECT_EQ(IsWebToken(GetParam().text), GetParam().token) << GetParam().text;
}

// The accepted text has 32 digits of 4 bits each, 128 bits in all. Each refused row but the empty
// one breaks a single rule: upper case, 31 digits, 33 digits, or a letter past f.
INSTANTIATE_TEST_SUITE_P(Texts, WebTokenTextTest,
                         ::testing::Values(TokenTextCase{"0123456789abcdef0123456789abcdef", true},
                                           TokenTextCase{"0123456789ABCDEF0123456789abcdef", false},
                                           TokenTextCase{"0123456789abcdef0123456789abcde", false},
                                           TokenTextCase{"0123456789abcdef0123456789abcdef0",
                                                         false},
                                           TokenTextCase{"0123456789abcdeg0123456789abcdef", false},
                                           TokenTextCase{"", false}));

struct SameCase {
    const char* given;
    const char* expected;
    bool same;
};

class SameTokenTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameTokenTest, Compares) {
    EXPECT_EQ(SameToken(GetParam().given, GetParam().expected), GetParam().same)
        << GetParam().given << " / " << GetParam().expected;
}

// The differing pairs put the difference in the last character, in the first, and in the length
// either way, so a comparison that stops early or accepts a mere prefix fails a row.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SameTokenTest,
    ::testing::Values(SameCase{"abc123", "abc123", true}, SameCase{"abc124", "abc123", false},
                      SameCase{"bbc123", "abc123", false}, SameCase{"abc12", "abc123", false},
                      SameCase{"abc1234", "abc123", false}, SameCase{"", "abc123", false},
                      // No token set: nothing matches, not even nothing.
                      SameCase{"", "", false}));

}  // namespace
