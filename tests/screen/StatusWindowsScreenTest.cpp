// The e-file status windows under the window manager (openbox) beside the program's main window: a
// waiting window takes the focus back when another window of the program is activated and shows "0"
// again. Openbox gives every window a close box; a waiting window stays open when it is used (or Esc
// is pressed): only its wait or its Cancel closes it.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

#include "ProgramScreenTest.h"
#include "efile/TransmitterRun.h"

namespace vesk::test {
namespace {

xcb_connection_t* x11() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t namedAtom(const char* name) {
    xcb_connection_t* c = x11();
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(x11())).data->root; }

void clientMessage(xcb_window_t to, xcb_window_t about, xcb_atom_t type, std::array<uint32_t, 5> data, uint32_t mask) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = about;
    event.type = type;
    std::memcpy(event.data.data32, data.data(), sizeof event.data.data32);
    xcb_send_event(x11(), 0, to, mask, reinterpret_cast<const char*>(&event));
    xcb_flush(x11());
}

// The preparer brings `window` forward through the window manager, as a click on its entry in a
// task bar does.
void activateThroughManager(QWidget* window) {
    clientMessage(root(), static_cast<xcb_window_t>(window->winId()), namedAtom("_NET_ACTIVE_WINDOW"),
                  {2, XCB_CURRENT_TIME, 0, 0, 0},
                  XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
}

// What the manager's close box (or Alt+F4) does: WM_DELETE_WINDOW to the window.
void closeThroughManager(QWidget* window) {
    clientMessage(static_cast<xcb_window_t>(window->winId()), static_cast<xcb_window_t>(window->winId()),
                  namedAtom("WM_PROTOCOLS"), {namedAtom("WM_DELETE_WINDOW"), XCB_CURRENT_TIME, 0, 0, 0}, 0);
}

using StatusWindowsScreen = ProgramScreenTest;

TEST_F(StatusWindowsScreen, AWaitingWindowKeepsTheFocusAndOnlyItsWaitClosesIt) {
    ASSERT_NE(x11(), nullptr);
    for (const char* name : {"frm_eFileWaiting", "frm_eFileWaiting2"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(windowHost().showModeless(name));
        QPointer<QWidget> waiting = qobject_cast<QWidget*>(windowHost().find(name));
        ASSERT_TRUE(waiting);
        ASSERT_TRUE(QTest::qWaitForWindowActive(waiting));
        auto* seconds = waiting->findChild<QLabel*>("Seconds");
        efile::setWindowControlText(name, "Seconds", "6");

        // The preparer brings the main window forward: the waiting window takes the focus back and
        // counts from "0" again.
        bool mainWasActive = false;
        const QMetaObject::Connection watch = QObject::connect(qApp, &QApplication::focusChanged, [&] {
            if (QApplication::activeWindow() == main) mainWasActive = true;
        });
        activateThroughManager(main);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return mainWasActive && QApplication::activeWindow() == waiting && seconds->text() == "0";
        }, 10000)) << "active: " << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none")
                   << ", counter " << qPrintable(seconds->text()) << ", main was active: " << mainWasActive;
        QObject::disconnect(watch);

        // Esc, and the manager's close box: the request reaches the window before the one sent after
        // it to a window that does close.
        QTest::keyClick(waiting, Qt::Key_Escape);
        EXPECT_TRUE(waiting && waiting->isVisible());
        QPointer<QWidget> probe = new QWidget;
        probe->setAttribute(Qt::WA_DeleteOnClose);
        probe->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(probe));
        closeThroughManager(waiting);
        closeThroughManager(probe);
        ASSERT_TRUE(QTest::qWaitFor([&] { return probe.isNull(); }, 10000));
        EXPECT_TRUE(waiting && waiting->isVisible());
        EXPECT_TRUE(windowHost().openWindows().contains(name));

        windowHost().unload(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return waiting.isNull(); }));
    }
}

}  // namespace
}  // namespace vesk::test
