#include "desktop/FramePlacement.h"

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "desktop/ScreenPlacement.h"

namespace {

// How long the window manager may take to say which frame it will draw.
constexpr int kAnswerWaitMs = 250;

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                                &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

TReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                          xcb_atom_t property, xcb_atom_t type, uint32_t length) {
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, length);
    return {xcb_get_property_reply(connection, cookie, nullptr), &std::free};
}

bool WindowManagerAnswersFrameRequests(xcb_connection_t* connection, xcb_window_t root,
                                       xcb_atom_t request) {
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const auto reply = Property(connection, root, supported, XCB_ATOM_ATOM, 4096);
    if (!reply || reply->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

std::optional<QMargins> FrameExtents(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t extents) {
    const auto reply = Property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    // Left, right, top, bottom.
    const auto* edges = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(edges[0]), static_cast<int>(edges[2]),
                    static_cast<int>(edges[1]), static_cast<int>(edges[3]));
}

// The frame the window manager will put around the window, in device pixels; none when it does
// not say.
QMargins AskFrameExtents(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!WindowManagerAnswersFrameRequests(connection, root, request)) {
        return {};
    }
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kAnswerWaitMs) {
        if (const auto margins = FrameExtents(connection, window, extents)) {
            return *margins;
        }
        QThread::msleep(2);
    }
    return {};
}

}  // namespace

void PlaceFrameAt(QWidget* window, const QPoint& frame) {
    // The interface is there whenever Qt was built for X11, with a connection only on X11.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        window->move(frame);
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const QMargins margins = AskFrameExtents(x11->connection(), id);
    const qreal ratio = window->windowHandle()->devicePixelRatio();
    const QPoint client(qRound(margins.left() / ratio), qRound(margins.top() / ratio));
    window->setGeometry(QRect(frame + client, window->size()));
}

void PlaceStoredFrame(QWidget* window, int left, int top) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    PlaceFrameAt(window, PlaceOnScreens(QRect(QPoint(left, top), window->size()), screens));
}
