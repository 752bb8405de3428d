// The ways out of a window that the roads' door tables drive, beside the helpers of Road.h: the window
// manager's close box and Alt+F4, asked over the program's own X connection as the manager does them.
#pragma once

class QWidget;

namespace vesk::test {

// The ways out of a window.
enum class Door { OkClick, OkEnter, Escape, CloseBox, AltF4, Cancel };

// The door's name in a row's trace ("Enter on the focused OK").
const char* doorName(Door door);
// Whether the door is the window's OK (by a click or by Enter), the doors that write.
inline bool writes(Door door) { return door == Door::OkClick || door == Door::OkEnter; }

// The window manager's close box: a close asked of the manager (_NET_CLOSE_WINDOW), which hands the window
// its WM_DELETE_WINDOW.
void askManagerToClose(QWidget* window);
// Alt+F4: on the desktop the window manager takes the keys (they never reach the program) and hands the
// window its WM_DELETE_WINDOW, as its key binding does; the test display has no keyboard of its own for
// the manager to read, so the road sends what the binding sends.
void managerAltF4(QWidget* window);

}  // namespace vesk::test
