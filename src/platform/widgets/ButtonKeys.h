// The program's keys in every window: Enter on a focused push button presses it; an Alt+letter types nothing.
#pragma once

namespace vesk {

// From this call on, in every window of the application, Enter (Return or the keypad's Enter) on an
// enabled push button that has the focus presses it, as Space does and as on the desktop the program
// comes from. The button needs to be no default button for it: windows keep their buttons off the
// default, so Enter typed in a field presses no button (the fields' Enter-as-Tab moves on) and only a
// button the preparer tabbed to takes Enter. The rule is kept by the application (installed once; a
// second call changes nothing); installWidgetServices installs it for the program.
void pressFocusedButtonsOnEnter();

// From this call on, in every window of the application, a letter, digit or sign typed with Alt held
// (and neither Ctrl nor the desktop's AltGr) that is no shortcut of the window types nothing: not into a
// field, the workbook's grid and its editor, a pick list's edit or a list. A shortcut (a button's or
// menu's Alt mnemonic) still acts, and an open menu still takes its letters with Alt held. Installed once
// (a second call changes nothing); installWidgetServices installs it for the program.
void typeNothingOnAltLetters();

// From this call on, a push button that has the keyboard's focus shows it as the desktop does, with a
// dotted frame inside the button; only the default button has the stronger outline (the toolkit's own
// style draws both alike). Installed once over the application's style; installWidgetServices installs it.
void showButtonFocusAsDottedFrame();

}  // namespace vesk
