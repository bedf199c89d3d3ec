#include "desktop/FrameExtentsWatcher.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "desktop/ScreenPlacement.h"

namespace {

// Left, top, right, bottom of a title bar and edges as most window managers draw them, a little
// generous: until the window manager has told its own, a window brought onto a screen allows
// for this much around it.
const QMargins kUsualFrame(8, 32, 8, 8);

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Intern(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

struct TFrameAtoms {
    xcb_atom_t request;
    xcb_atom_t extents;
};

// Interned once for the program: the application has a single X connection.
const TFrameAtoms& FrameAtoms(xcb_connection_t* connection) {
    static const TFrameAtoms atoms{Intern(connection, "_NET_REQUEST_FRAME_EXTENTS"),
                                   Intern(connection, "_NET_FRAME_EXTENTS")};
    return atoms;
}

// Left, right, top, bottom, in device pixels; read once the window manager has set them, so
// the X server has them at hand.
std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window) {
    const auto cookie = xcb_get_property(connection, 0, window, FrameAtoms(connection).extents,
                                         XCB_ATOM_CARDINAL, 0, 4);
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* edges = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(edges[0]), static_cast<int>(edges[2]),
                    static_cast<int>(edges[1]), static_cast<int>(edges[3]));
}

}  // namespace

// A watcher left from an earlier placement of the same window would move it to the old point.
TFrameExtentsWatcher::TFrameExtentsWatcher(QWidget* window, const QPoint& frame,
                                           const QList<QRect>& screens,
                                           xcb_connection_t* connection)
    : window_(window),
      frame_(frame),
      screens_(screens),
      connection_(connection),
      windowId_(static_cast<uint32_t>(window->winId())) {
    for (auto* earlier : window->findChildren<TFrameExtentsWatcher*>(Qt::FindDirectChildrenOnly)) {
        delete earlier;
    }
    setParent(window);
    PlaceMeanwhile();
    QCoreApplication::instance()->installNativeEventFilter(this);
    AskForExtents();
}

bool TFrameExtentsWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !IsExtentsChange(message)) {
        return false;
    }
    if (const auto extents = ReadExtents(connection_, windowId_)) {
        PlaceWithin(Logical(*extents));
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
    }
    return false;
}

// The request goes to the root window, for the window manager; it is answered by setting the
// frame's extents on the window, seen here as a property change.
void TFrameExtentsWatcher::AskForExtents() {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = windowId_;
    message.type = FrameAtoms(connection_).request;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_send_event(connection_, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

bool TFrameExtentsWatcher::IsExtentsChange(const void* event) const {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = static_cast<const xcb_property_notify_event_t*>(event);
    return change->window == windowId_ && change->atom == FrameAtoms(connection_).extents &&
           change->state == XCB_PROPERTY_NEW_VALUE;
}

// A window that stays where it was stored is placed by its client area, since without a window
// manager it has no frame and must read back where it was stored; only one that is brought onto
// a screen allows for a frame it may get.
void TFrameExtentsWatcher::PlaceMeanwhile() {
    const QSize size = window_->size();
    const QPoint corner = PlaceOnScreens(QRect(frame_, size.grownBy(kUsualFrame)), screens_);
    const QPoint client =
        corner == frame_ ? frame_ : corner + QPoint(kUsualFrame.left(), kUsualFrame.top());
    window_->setGeometry(QRect(client, size));
}

// The window manager gives the frame in device pixels.
QMargins TFrameExtentsWatcher::Logical(const QMargins& extents) const {
    const qreal ratio = window_->windowHandle()->devicePixelRatio();
    return {qRound(extents.left() / ratio), qRound(extents.top() / ratio),
            qRound(extents.right() / ratio), qRound(extents.bottom() / ratio)};
}

void TFrameExtentsWatcher::PlaceWithin(const QMargins& frame) {
    const QSize size = window_->size();
    const QPoint corner = PlaceOnScreens(QRect(frame_, size.grownBy(frame)), screens_);
    window_->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));
}
