#pragma once

#include <string>

// The sounds of the warning moments: each a sound of the desktop's theme or a sound file, and
// empty for silence, as all are unless the user names one.
struct TSoundSettings {
    std::string Yellow;
    std::string Red;
    std::string End;

    bool operator==(const TSoundSettings&) const = default;
};
