#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window of the given frame goes: where it is when it touches one of the screens, else
// onto the screen nearest to it, inside that screen's area. A stored position can point at a
// monitor that is no longer there.
QPoint PlaceOnScreens(const QRect& frame, const QList<QRect>& screens);
