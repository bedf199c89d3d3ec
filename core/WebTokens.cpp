/*
 * Makes the web server's tokens, checks their form and compares them. Random bytes from the kernel
 * become two hex digits each, and the form check accepts just that length and alphabet.
 */
#include "core/WebTokens.h"

#include <sys/random.h>

#include <array>
#include <cerrno>

namespace {

constexpr std::size_t kTokenBytes = 16;

bool FillRandom(std::array<unsigned char, kTokenBytes>& bytes) {
    std::size_t filled = 0;
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from where it stopped.
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::optional<std::string> NewWebToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    if (!FillRandom(bytes)) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    token.reserve(kTokenBytes * 2);
    for (const unsigned char byte : bytes) {
        // High half first: 0x3a gives "3", then "a".
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0x0f];
    }
    return token;
}

bool IsWebToken(std::string_view text) {
    if (text.size() != kTokenBytes * 2) {
        return false;
    }
    for (const char c : text) {
        if (!IsLowerHex(c)) {
            return false;
        }
    }
    return true;
}

bool SameToken(std::string_view given, std::string_view expected) {
    // Every byte of the expected token is looked at whatever the given one holds.
    unsigned difference = given.size() == expected.size() ? 0U : 1U;
    // Differences are gathered with OR instead of ending the loop early; past its end, a shorter
    // given text reads as zero bytes.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char other = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(other ^ expected[i]);
    }
    // An empty expected token matches nothing, not even an empty given one.
    return difference == 0 && !expected.empty();
}
