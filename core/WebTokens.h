#pragma once

#include <optional>
#include <string>
#include <string_view>

// A new token of 128 bits from the system's random source, as 32 lowercase hex digits; none
// when the source cannot be read.
std::optional<std::string> NewWebToken();

// Whether the text is a token as NewWebToken makes them.
bool IsWebToken(std::string_view text);

// Whether the two texts are equal, in a time that depends on their lengths only, so that a
// client timing the answers learns nothing of the token.
bool SameToken(std::string_view given, std::string_view expected);
