#pragma once

#include <QPoint>

class QWidget;

// Puts a top-level window that is not yet shown with the outer edge of its frame at the point,
// so that a position read back from the frame puts it there again. On X11, Qt places a window
// not yet shown by its client area, and the frame the window manager adds is known only once
// the window manager is asked for it; so there the window is placed by its client area at once
// and moved when the answer comes, without waiting for it.
void PlaceFrameAt(QWidget* window, const QPoint& frame);

// Places a window not yet shown by its stored frame position; a frame that lies on no screen
// any more (a monitor that is gone) is brought wholly onto the nearest one, by the frame the
// window manager draws once it has said so.
void PlaceStoredFrame(QWidget* window, int left, int top);
