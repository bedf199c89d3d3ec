#pragma once

#include <string>

// The web server's section of the settings file: where it listens (empty: off) and the two
// tokens, each 32 hex digits, made the first time the server starts.
struct TWebRecord {
    std::string listen;
    std::string viewToken;
    std::string controlToken;

    bool Empty() const { return listen.empty() && viewToken.empty() && controlToken.empty(); }

    bool operator==(const TWebRecord&) const = default;
};
