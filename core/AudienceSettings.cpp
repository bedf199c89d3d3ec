/*
 * Writes the theme as "light" or "dark" and reads it back by exact match, so "Light" gives Dark.
 */
#include "core/AudienceSettings.h"

const char* AudienceThemeName(TAudienceTheme theme) {
    return theme == TAudienceTheme::Light ? "light" : "dark";
}

TAudienceTheme AudienceThemeNamed(const std::string& name) {
    return name == AudienceThemeName(TAudienceTheme::Light) ? TAudienceTheme::Light
                                                            : TAudienceTheme::Dark;
}
