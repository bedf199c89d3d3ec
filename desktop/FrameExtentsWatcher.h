#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <cstdint>

class QWidget;
struct xcb_connection_t;

// Keeps the outer frame of a top-level window at a point on X11, where the frame the window
// manager adds is known only once it says so. The window is placed by its client area at
// once; the window manager is asked for the frame, and the window is moved when the answer
// comes, so that nothing waits for the window manager. A frame that touches none of the given
// screens is brought wholly onto the nearest one: meanwhile allowing for a frame of the usual
// size, then by the frame the window manager draws. Without a window manager that answers, the
// window stays where it was placed. Lives as the window's child until the answer has come.
class TFrameExtentsWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    TFrameExtentsWatcher(QWidget* window, const QPoint& frame, const QList<QRect>& screens,
                         xcb_connection_t* connection);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void AskForExtents();
    bool IsExtentsChange(const void* event) const;
    void PlaceMeanwhile();
    QMargins Logical(const QMargins& extents) const;
    void PlaceWithin(const QMargins& frame);

    QWidget* window_;
    QPoint frame_;
    QList<QRect> screens_;
    xcb_connection_t* connection_;
    uint32_t windowId_;
};
