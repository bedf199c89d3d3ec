#pragma once

#include <xcb/xcb.h>

#include <QMargins>
#include <QSet>
#include <cstdlib>
#include <cstring>

// Stands in for the window manager's part in framing a window, from an X connection of its
// own: it says it answers frame requests, notes the windows that ask, and sets their frame's
// extents when told. It frames nothing, so windows are mapped as they are.
class FakeWindowManager {
public:
    FakeWindowManager()
        : connection_(xcb_connect(nullptr, nullptr)),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root),
          supported_(Intern("_NET_SUPPORTED")),
          request_(Intern("_NET_REQUEST_FRAME_EXTENTS")),
          extents_(Intern("_NET_FRAME_EXTENTS")) {
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        const xcb_atom_t answered[] = {request_, extents_};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root_, supported_, XCB_ATOM_ATOM,
                            32, 2, answered);
        Sync();
    }

    ~FakeWindowManager() {
        xcb_delete_property(connection_, root_, supported_);
        Sync();
        xcb_disconnect(connection_);
    }

    FakeWindowManager(const FakeWindowManager&) = delete;
    FakeWindowManager& operator=(const FakeWindowManager&) = delete;

    bool IsConnected() const { return xcb_connection_has_error(connection_) == 0; }

    // Whether the window has asked for its frame, by the requests come in so far.
    bool Asked(xcb_window_t window) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == request_) {
                    asked_.insert(message->window);
                }
            }
            std::free(event);
        }
        return asked_.contains(window);
    }

    // Answers with the frame's edges, as the window manager does.
    void Frame(xcb_window_t window, const QMargins& extents) {
        const uint32_t edges[] = {
            static_cast<uint32_t>(extents.left()), static_cast<uint32_t>(extents.right()),
            static_cast<uint32_t>(extents.top()), static_cast<uint32_t>(extents.bottom())};
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, extents_, XCB_ATOM_CARDINAL,
                            32, 4, edges);
        Sync();
    }

private:
    xcb_atom_t Intern(const char* name) {
        const auto cookie =
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // Returns once the X server has carried out every request sent before.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t supported_;
    xcb_atom_t request_;
    xcb_atom_t extents_;
    QSet<xcb_window_t> asked_;
};
