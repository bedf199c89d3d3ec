#include "desktop/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "desktop/FrameExtentsWatcher.h"
#include "desktop/ScreenPlacement.h"

namespace {

void PlaceFrame(QWidget* window, const QPoint& frame, const QList<QRect>& screens) {
    // The interface is there whenever Qt was built for X11, with a connection only on X11.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        window->move(PlaceOnScreens(QRect(frame, window->size()), screens));
        return;
    }
    // Belongs to the window, and goes once the window manager has answered.
    new TFrameExtentsWatcher(window, frame, screens, x11->connection());
}

}  // namespace

void PlaceFrameAt(QWidget* window, const QPoint& frame) {
    PlaceFrame(window, frame, {});
}

void PlaceStoredFrame(QWidget* window, int left, int top) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    PlaceFrame(window, QPoint(left, top), screens);
}
