/*
 * Removes the close box from chosen windows by writing a Motif hints property on their X11 window.
 * showWithoutCloseBox puts an event filter on the window, and at each show event the filter
 * fetches the connection, looks up the property's atom and replaces its value. Without an X11
 * connection nothing is written, and the event always goes on to the window.
 */
#include "platform/widgets/CloseBox.h"
#include "platform/widgets/X11Connection.h"

#include <QEvent>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace vesk {
namespace {

// Waits for the server's answer. The caller owns an xcb reply and releases it with free(); a
// failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The Motif window manager hints: which functions the window manager offers and which decorations it draws.
constexpr std::uint32_t kHintsFunctions = 1u << 0, kHintsDecorations = 1u << 1;
// The bits list what is allowed, so close is withheld by leaving its bit out.
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kDecorBorder = 1u << 1, kDecorTitle = 1u << 3;

class NoCloseBoxFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // A window's show event comes before it is mapped, where the window manager reads the hints.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        xcb_connection_t* connection = x11Connection();
        if (!connection || !widget->isWindow()) return false;
        const xcb_atom_t hints = atom(connection, "_MOTIF_WM_HINTS");
        if (hints == XCB_ATOM_NONE) return false;
        // The first word marks the next two as valid: the values are 3, 4, 10, 0, 0.
        const std::array<std::uint32_t, 5> value{kHintsFunctions | kHintsDecorations, kFunctionMove,
                                                 kDecorBorder | kDecorTitle, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(widget->winId()), hints,
                            hints, 32, std::uint32_t(value.size()), value.data());
        // xcb buffers requests, so this sends the hints ahead of the mapping.
        xcb_flush(connection);
        return false;
    }
};

}  // namespace

// The window owns its filter, which is deleted with it.
void showWithoutCloseBox(QWidget* window) {
    if (!window) return;
    window->installEventFilter(new NoCloseBoxFilter(window));
}

}  // namespace vesk
