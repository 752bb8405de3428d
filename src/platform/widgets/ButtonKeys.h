// Enter on a focused push button presses it, in windows whose buttons are no default buttons.
#pragma once

class QWidget;

namespace vesk {

// In `window`, Enter (Return or the keypad's Enter) on a push button that has the focus presses it, as
// on the desktop the program comes from. The buttons keep autoDefault off, so Enter typed in a field
// still presses no button; only a button the preparer tabbed to takes it. Covers the buttons `window`
// holds when this is called.
void pressFocusedButtonOnEnter(QWidget* window);

}  // namespace vesk
