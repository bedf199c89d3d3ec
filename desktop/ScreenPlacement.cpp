/*
 * Picks the top-left corner for a window frame. A frame that overlaps a screen stays where it is;
 * otherwise the nearest screen by squared gap is chosen and each axis is clamped into it
 * separately.
 */
#include "desktop/ScreenPlacement.h"

#include <algorithm>
#include <limits>

namespace {

// Squared distance between two rectangles; 0 when they touch or overlap.
qint64 DistanceSquared(const QRect& a, const QRect& b) {
    // Widened to 64 bits before subtracting, since stored coordinates can lie far apart.
    const qint64 dx =
        std::max<qint64>({0, qint64(b.left()) - a.right(), qint64(a.left()) - b.right()});
    const qint64 dy =
        std::max<qint64>({0, qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

int ClampEdge(int edge, int length, int low, int areaLength) {
    // A frame longer than the area gets high equal to low, so its left or top edge stays visible.
    // With low 0, length 400 and area 1920, edge 3000 becomes 1520.
    const int high = low + std::max(0, areaLength - length);
    return std::clamp(edge, low, high);
}

}  // namespace

QPoint PlaceOnScreens(const QRect& frame, const QList<QRect>& screens) {
    const QRect* nearest = nullptr;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        if (screen.intersects(frame)) {
            return frame.topLeft();
        }
        const qint64 distance = DistanceSquared(frame, screen);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (nearest == nullptr) {
        return frame.topLeft();
    }
    return {ClampEdge(frame.left(), frame.width(), nearest->left(), nearest->width()),
            ClampEdge(frame.top(), frame.height(), nearest->top(), nearest->height())};
}
