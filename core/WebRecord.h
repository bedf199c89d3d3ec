#pragma once

#include <string>

// The connections one client address may hold unless the section says otherwise: a guest
// network may put a room of phones behind one address.
inline constexpr int kWebPerAddressDefault = 100;

// The web server's section of the settings file: where it listens (empty: off), the two
// tokens, each 32 hex digits, made the first time the server starts, and the connections one
// client address may hold.
struct TWebRecord {
    std::string listen;
    std::string viewToken;
    std::string controlToken;
    int perAddress = kWebPerAddressDefault;

    bool Empty() const {
        return listen.empty() && viewToken.empty() && controlToken.empty() &&
               perAddress == kWebPerAddressDefault;
    }

    bool operator==(const TWebRecord&) const = default;
};
