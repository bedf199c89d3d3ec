#include "desktop/FramePlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "desktop/FrameExtentsWatcher.h"
#include "desktop/ScreenPlacement.h"

void PlaceFrameAt(QWidget* window, const QPoint& frame) {
    // The interface is there whenever Qt was built for X11, with a connection only on X11.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        window->move(frame);
        return;
    }
    // Belongs to the window, and goes once the window manager has answered.
    new TFrameExtentsWatcher(window, frame, x11->connection());
}

void PlaceStoredFrame(QWidget* window, int left, int top) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    PlaceFrameAt(window, PlaceOnScreens(QRect(QPoint(left, top), window->size()), screens));
}
