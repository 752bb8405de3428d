/*
 * Gives top-level windows the screen's default colormap through one event filter on the
 * application. The filter remembers the default colormap and root visual when it is built, then
 * compares each window with them at its show event and changes the colormap only where needed.
 * x11Connection, which supplies the connection here, also serves other code and returns null when
 * the program does not run on X11.
 */
#include "platform/widgets/ScreenColormap.h"
#include "platform/widgets/X11Connection.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace vesk {

xcb_connection_t* x11Connection() {
    // The cast gives null both without an application object and with one that has no GUI.
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return nullptr;
    auto* x11 = gui->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

namespace {

class ScreenColormapFilter : public QObject {
public:
    explicit ScreenColormapFilter(xcb_connection_t* connection) : connection_(connection) {
        // Takes the first screen listed in the connection's setup data.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        colormap_ = screen->default_colormap;
        visual_ = screen->root_visual;
    }

protected:
    // A widget's show event comes before its window is mapped.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        // winId() would create a missing native window as a side effect, so widgets without one
        // are passed over first.
        if (!widget->isWindow() || !widget->testAttribute(Qt::WA_WState_Created)) return false;
        const auto window = static_cast<xcb_window_t>(widget->winId());
        // Only a window drawn with the default visual may take the default colormap.
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        // A window already on the default colormap needs no request, so showing it again changes
        // nothing.
        if (!attributes || attributes->visual != visual_ || attributes->colormap == colormap_) return false;
        xcb_change_window_attributes(connection_, window, XCB_CW_COLORMAP, &colormap_);
        xcb_flush(connection_);
        return false;
    }

private:
    xcb_connection_t* connection_;
    xcb_colormap_t colormap_ = 0;
    xcb_visualid_t visual_ = 0;
};

}  // namespace

void useScreenColormap() {
    // Set only once a filter exists, so a call made before there is a connection leaves a later
    // call free to install it.
    static ScreenColormapFilter* filter = nullptr;
    if (filter) return;
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    filter = new ScreenColormapFilter(connection);
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace vesk
