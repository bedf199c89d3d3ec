#pragma once

#include <QColor>
#include <QPalette>

#include "core/AlertState.h"

// How the span panel and the state icons show each of the five looks.
struct TStatusLook {
    QColor panel;
    QColor text;
    int icon;  // StateIconOf the look
};

TStatusLook LookOf(TStatusStyle style);

class QWidget;

// Paints the widget's role in the colour, leaving a widget that already has it untouched.
void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);
