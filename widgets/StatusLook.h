#pragma once

#include <QColor>

#include "core/AlertState.h"

// How the span panel and the state icons show each of the five looks.
struct TStatusLook {
    QColor panel;
    QColor text;
    int icon;  // 1 to 5
};

TStatusLook LookOf(TStatusStyle style);
