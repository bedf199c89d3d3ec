#include "core/TextEncoding.h"

#include <iconv.h>

#include <cstdint>
#include <memory>

namespace {

// The length of the UTF-8 sequence starting at the given position, or zero when it is not a
// well-formed one: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const auto continues = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    const std::size_t left = bytes.size() - at;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return left >= 2 && continues(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return left >= 3 && byte(1) >= low && byte(1) <= high && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return left >= 4 && byte(1) >= low && byte(1) <= high && continues(2) && continues(3) ? 4
                                                                                              : 0;
    }
    return 0;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = SequenceLength(bytes, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
    const iconv_t descriptor = iconv_open("UTF-8", "CP932");
    if (reinterpret_cast<std::intptr_t>(descriptor) == -1) {
        return std::nullopt;
    }
    const std::unique_ptr<void, int (*)(iconv_t)> closer(descriptor, iconv_close);
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    // No byte grows past three UTF-8 bytes: a half-width katakana is one byte in and three out.
    std::string output(input.size() * 3, '\0');
    char* out = output.data();
    std::size_t outLeft = output.size();
    if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}
