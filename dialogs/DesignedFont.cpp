/*
 * Builds fonts sized in pixels, so screen resolution does not scale them.
 */
#include "DesignedFont.h"

QFont DesignedFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont FormFont() {
    return DesignedFont(QStringLiteral("Tahoma"), 11);
}
