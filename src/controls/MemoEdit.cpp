// The memo field of the windows.
#include "controls/MemoEdit.h"

#include "controls/KeyPress.h"

namespace vesk::controls {

// Reports each text change as changed and sends keys through the shared notification first; Tab
// leaves the field instead of being typed.
MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEdit::changed);
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { QPlainTextEdit::keyPressEvent(key); });
}

}  // namespace vesk::controls
