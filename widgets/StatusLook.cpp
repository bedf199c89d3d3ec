/*
 * Gives each status style its colours and icon number, and sets a palette colour only where it
 * differs.
 */
#include "widgets/StatusLook.h"

#include <QWidget>

TStatusLook LookOf(TStatusStyle style) {
    switch (style) {
        case ssWaiting:
            return {Qt::white, Qt::blue, 2};
        case ssYellow:
            return {Qt::white, QColor(224, 192, 0), 3};
        case ssRed:
            return {Qt::white, Qt::red, 4};
        case ssOvertime:
            return {QColor(255, 200, 200), Qt::black, 5};
        // Normal shares the return below the switch, which also catches a value outside the listed
        // styles.
        case ssNormal:
            break;
    }
    return {Qt::white, Qt::black, 1};
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    if (palette.color(role) != color) {
        palette.setColor(role, color);
        widget->setPalette(palette);
    }
}
