/*
 * Turns a status style into its colours and icon number, and sets single palette colours on
 * widgets.
 */
#include "widgets/StatusLook.h"

#include <QWidget>

#include "core/StateIcon.h"

TStatusLook LookOf(TStatusStyle style) {
    const int icon = StateIconOf(style);
    switch (style) {
        case ssWaiting:
            return {Qt::white, Qt::blue, icon};
        case ssYellow:
            return {Qt::white, QColor(224, 192, 0), icon};
        case ssRed:
            return {Qt::white, Qt::red, icon};
        case ssOvertime:
            return {QColor(255, 200, 200), Qt::black, icon};
        case ssNormal:
            // Leaves the switch instead of returning, so a value outside the listed styles gets
            // the normal look too.
            break;
    }
    return {Qt::white, Qt::black, icon};
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    if (palette.color(role) != color) {
        palette.setColor(role, color);
        widget->setPalette(palette);
    }
}
