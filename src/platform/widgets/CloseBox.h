// Windows whose title bar carries no close box (X11).
#pragma once

class QWidget;

namespace vesk {

// `window` is shown with a title and a border but no close box, and the window manager offers no
// close for it (Alt+F4, the window menu): it is left through its own buttons. Qt's window flags
// cannot say this to an X11 window manager (a window that asks for no close button is still
// offered every function), so the window's Motif hints are set each time it is shown. Does
// nothing on other platforms.
void showWithoutCloseBox(QWidget* window);

}  // namespace vesk
