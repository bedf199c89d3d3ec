#pragma once

#include <optional>
#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

// Shift_JIS as Windows writes it (code page 932) to UTF-8; nothing when a byte sequence is not
// Shift_JIS.
std::optional<std::string> Cp932ToUtf8(std::string_view bytes);
