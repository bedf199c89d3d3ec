#pragma once

#include <string>

// What the audience display carries from one run to the next, in a section of its own.
struct TAudienceSettings {
    // The screen it was last shown on, by the desktop's name for it; empty until it is shown.
    std::string Screen;
    // Whether it flashes at the end moment.
    bool EndFlash = true;

    bool operator==(const TAudienceSettings&) const = default;
};
