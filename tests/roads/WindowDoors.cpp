// The ways out of a window that the door tables drive.
#include "roads/WindowDoors.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace vesk::test {

namespace {

// Null when Qt runs on a platform other than X11, so callers test it before sending anything. Qt
// owns the connection; it is not to be closed here.
xcb_connection_t* doorsX11() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t doorsAtom(const char* name) {
    xcb_connection_t* c = doorsX11();
    // The reply is allocated with malloc by xcb, so free releases it. The 0 asks the server to
    // create the atom if it does not exist yet.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void doorsClientMessage(xcb_window_t to, xcb_window_t about, xcb_atom_t type, std::array<std::uint32_t, 5> data,
                        std::uint32_t mask) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = about;
    e.type = type;
    // Format 32 means five 32-bit words, so the array's 20 bytes fill data32 exactly.
    std::memcpy(e.data.data32, data.data(), sizeof e.data.data32);
    xcb_send_event(doorsX11(), 0, to, mask, reinterpret_cast<const char*>(&e));
    // xcb only queues the request; without the flush it could sit in the buffer while the test
    // waits for the window to close.
    xcb_flush(doorsX11());
}

}  // namespace

const char* doorName(Door door) {
    switch (door) {
    case Door::OkClick: return "OK clicked";
    case Door::OkEnter: return "Enter on the focused OK";
    case Door::Escape: return "Escape";
    case Door::CloseBox: return "the close box";
    case Door::AltF4: return "Alt+F4";
    case Door::Cancel: return "Cancel clicked";
    }
    return "";
}

void askManagerToClose(QWidget* window) {
    if (!doorsX11()) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(doorsX11())).data;
    // The request goes to the root window, with the masks a window manager listens on there, while
    // the event names the window to close. The 2 marks the request as a direct user action.
    doorsClientMessage(screen->root, xcb_window_t(window->winId()), doorsAtom("_NET_CLOSE_WINDOW"),
                       {XCB_CURRENT_TIME, 2, 0, 0, 0},
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

void managerAltF4(QWidget* window) {
    if (!doorsX11()) return;
    const auto id = xcb_window_t(window->winId());
    // An empty mask delivers the event to the client that created the window, here this program
    // itself.
    doorsClientMessage(id, id, doorsAtom("WM_PROTOCOLS"), {doorsAtom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0}, 0);
}

}  // namespace vesk::test
