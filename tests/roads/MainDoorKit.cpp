// The door tables' own helpers.
#include "roads/MainDoorKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "core/Databases.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "support/XScreen.h"

namespace vesk::test {
namespace {

xcb_connection_t* kitConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t kitAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The X server's test extension, reached through the libraries every X desktop has (no headers: the
// four calls are declared here as the libraries give them).
struct KitXTest {
    using Display = void;
    Display* (*openDisplay)(const char*) = nullptr;
    unsigned char (*keysymToKeycode)(Display*, unsigned long) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    int (*fakeKey)(Display*, unsigned int, int, unsigned long) = nullptr;
    Display* display = nullptr;

    static KitXTest& instance() {
        static KitXTest x;
        return x;
    }

private:
    KitXTest() {
        void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (!xlib || !xtst) return;
        openDisplay = reinterpret_cast<decltype(openDisplay)>(dlsym(xlib, "XOpenDisplay"));
        keysymToKeycode = reinterpret_cast<decltype(keysymToKeycode)>(dlsym(xlib, "XKeysymToKeycode"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(xlib, "XSync"));
        fakeKey = reinterpret_cast<decltype(fakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
        if (openDisplay && keysymToKeycode && sync && fakeKey)
            display = openDisplay(XScreen::instance().display().toLocal8Bit().constData());
    }
};

}  // namespace

void closeBox(QWidget* window) {
    xcb_connection_t* c = kitConnection();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(window, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(window->winId());
    e.type = kitAtom(c, "_NET_CLOSE_WINDOW");
    e.data.data32[0] = XCB_CURRENT_TIME;
    e.data.data32[1] = 2;  // from the user's own tools
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

void altF4() {
    KitXTest& x = KitXTest::instance();
    ASSERT_NE(x.display, nullptr) << "the X server's test extension (libXtst) could not be reached";
    const unsigned alt = x.keysymToKeycode(x.display, 0xffe9);  // Alt_L
    const unsigned f4 = x.keysymToKeycode(x.display, 0xffc1);   // F4
    x.fakeKey(x.display, alt, 1, 0);
    x.fakeKey(x.display, f4, 1, 0);
    x.fakeKey(x.display, f4, 0, 0);
    x.fakeKey(x.display, alt, 0, 0);
    x.sync(x.display, 0);
}

bool tabTo(QWidget* widget) {
    if (!widget) return false;
    for (int k = 0; k < 80 && !widget->hasFocus(); ++k) {
        // In a window where nothing has the focus yet the key goes to the window itself.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != widget->window()) focus = widget->window();
        QTest::keyClick(focus, Qt::Key_Tab);
        QTest::qWait(5);
    }
    return widget->hasFocus();
}

QList<WayOut> waysOut(const QString& caption) {
    const auto named = [caption](QWidget* window) {
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == caption && b->isVisible()) found = b;
        EXPECT_NE(found, nullptr) << "no button " << caption.toStdString();
        return found;
    };
    return {
        {"its button clicked", [named](QWidget* w) {
             if (QAbstractButton* b = named(w)) QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
         }},
        {"Enter on its button", [named](QWidget* w) {
             QAbstractButton* b = named(w);
             ASSERT_TRUE(tabTo(b)) << "the button never got the focus";
             QTest::keyClick(b, Qt::Key_Return);
         }},
        {"Esc", [](QWidget* w) {
             QWidget* focus = QApplication::focusWidget();
             QTest::keyClick(focus && focus->window() == w ? focus : w, Qt::Key_Escape);
         }},
        {"the close box", [](QWidget* w) { closeBox(w); }},
        {"Alt+F4", [](QWidget*) { altF4(); }},
    };
}

QString focusName() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return QString();
}

QStringList windowsOnScreen() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    names.sort();
    return names;
}

DiskState diskState() {
    DiskState s;
    const QString data = fixedPaths().defaultDataFolder;
    {
        const auto db = dao::Database::open(data + QLatin1String(kClientDatabaseFile), dao::Access::ReadOnly);
        const auto rows = db->openDynaset(QStringLiteral("SELECT * FROM Client ORDER BY ClientName"));
        s.clientRows = rows->joinedTexts(int(rows->fields().size()), '|');
    }
    const QString home = fixedPaths().home;
    for (const QString& folder : {data, fixedPaths().pdfFolder}) {
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            // The database file is compared by its rows; its journal comes and goes with each write.
            if (path.endsWith(QLatin1String(kClientDatabaseFile)) || path.endsWith(QLatin1String("-journal"))) continue;
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            s.files.insert(path.mid(home.size()), f.readAll());
        }
    }
    return s;
}

QString changes(const DiskState& before, const DiskState& after) {
    QStringList said;
    for (const QString& row : before.clientRows)
        if (!after.clientRows.contains(row)) said << QStringLiteral("row changed or gone: ") + row.left(60);
    for (const QString& row : after.clientRows)
        if (!before.clientRows.contains(row)) said << QStringLiteral("row new or changed: ") + row.left(60);
    for (auto it = before.files.begin(); it != before.files.end(); ++it) {
        if (!after.files.contains(it.key())) said << QStringLiteral("file gone: ") + it.key();
        else if (after.files.value(it.key()) != it.value()) said << QStringLiteral("file changed: ") + it.key();
    }
    for (auto it = after.files.begin(); it != after.files.end(); ++it)
        if (!before.files.contains(it.key())) said << QStringLiteral("file new: ") + it.key();
    return said.join(QLatin1String("; "));
}

}  // namespace vesk::test
