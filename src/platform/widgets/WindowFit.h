// Windows that fit the screen's available area, with scroll bars where their content does not.
#pragma once

class QWidget;

namespace vesk {

// Fits `window` (a top-level window, before it is shown) within the available area of its screen, its
// frame and caption included. A window that fits stays as it is. One that is larger (a large font on a
// small screen) keeps its layout and scrolls: a main window's central area, or the controls a window
// places itself (laid out in twips) beside its menu and status bars, move into a scroll area the
// window's fitted size allows. Fitted once: a second call changes nothing.
void fitWindowWithinScreen(QWidget* window);

// From this call on, every window of the application is fitted (fitWindowWithinScreen) as it is first
// shown, and placed so that it lies on the screen. Kept by the application (installed once); the
// Widgets services install it for the program.
void fitWindowsWithinScreen();

}  // namespace vesk
