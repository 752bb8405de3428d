// What the door tables of the main window, the start-up question, Settings, print preview and the
// e-file windows use besides the road's own helpers: the doors a window manager owns (the close box,
// Alt+F4), Enter on a button the preparer tabbed to, and what a preparer checks after each door (the
// client rows, every file of the data and PDF folders byte for byte, the open windows, the focus).
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vesk::test {

// The window manager's close of `window`, as its close box asks for it (a _NET_CLOSE_WINDOW request
// to the manager, which closes the window the way it closes any).
void closeBox(QWidget* window);
// Alt+F4 pressed on the keyboard: the keys go through the X server to the window manager, which
// closes the active window. Fails the test when the X server's test extension cannot be reached.
void altF4();
// Tab pressed until `widget` has the focus (at most 80 times); false when it never got it.
bool tabTo(QWidget* widget);
// The focused widget by name: the first of it and its parents that has a name ("fpCombo1" for the
// pick list's editor), "" when nothing has the focus.
QString focusName();
// The windows of the program on the screen, by name, sorted.
QStringList windowsOnScreen();

// A way out of a window: its name in a row, and what the preparer does in the window.
struct WayOut {
    const char* door;
    std::function<void(QWidget*)> out;
};
// The five ways out of a window whose button `caption` leaves it: that button clicked, Enter on it once
// tabbed to, Esc, the close box and Alt+F4.
QList<WayOut> waysOut(const QString& caption);

// What lies on disk for a preparer to check: every Client row (fields joined by '|') and every file
// below the data folder and the PDF folder, by its path below the home folder, with its bytes.
struct DiskState {
    QStringList clientRows;
    QMap<QString, QByteArray> files;
    bool operator==(const DiskState&) const = default;
};
DiskState diskState();
// The difference of two states in words: rows and files added, gone or changed.
QString changes(const DiskState& before, const DiskState& after);

}  // namespace vesk::test
