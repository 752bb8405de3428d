// Enter on a focused push button presses it, in every window of the program.
#pragma once

namespace vesk {

// From this call on, in every window of the application, Enter (Return or the keypad's Enter) on an
// enabled push button that has the focus presses it, as Space does and as on the desktop the program
// comes from. The button needs to be no default button for it: windows keep their buttons off the
// default, so Enter typed in a field presses no button (the fields' Enter-as-Tab moves on) and only a
// button the preparer tabbed to takes Enter. The rule is kept by the application (installed once; a
// second call changes nothing); installWidgetServices installs it for the program.
void pressFocusedButtonsOnEnter();

}  // namespace vesk
