/*
 * Picks a screen by name, falling back in steps.
 */
#include "desktop/AudienceScreen.h"

QString ChooseAudienceScreen(const QString& remembered, const QString& mainScreen,
                             const QStringList& screens) {
    if (!remembered.isEmpty() && screens.contains(remembered)) {
        return remembered;
    }
    for (const QString& screen : screens) {
        if (screen != mainScreen) {
            return screen;
        }
    }
    // Reached when the list is empty or names just the main screen.
    return mainScreen;
}
