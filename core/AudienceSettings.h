#pragma once

#include <string>

// How the room's display and the page are coloured: light texts on a dark field, the default,
// or dark texts on a light one.
enum class TAudienceTheme { Dark, Light };

// The theme's name in the settings file; a name it does not know reads as the default.
const char* AudienceThemeName(TAudienceTheme theme);
TAudienceTheme AudienceThemeNamed(const std::string& name);

// What the audience display carries from one run to the next, in a section of its own.
struct TAudienceSettings {
    // The screen it was last shown on, by the desktop's name for it; empty until it is shown.
    std::string Screen;
    // Whether it flashes at the end moment.
    bool EndFlash = true;
    TAudienceTheme Theme = TAudienceTheme::Dark;

    bool operator==(const TAudienceSettings&) const = default;
};
