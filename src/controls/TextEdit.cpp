// The plain text box of the windows.
#include "controls/TextEdit.h"

#include "controls/KeyPress.h"

namespace vesk::controls {

TextEdit::TextEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (upperCase_ && text != text.toUpper()) {
            const int cursor = cursorPosition();
            setText(text.toUpper());  // runs this handler again, which then emits the change
            setCursorPosition(cursor);
            return;
        }
        emit changed();
    });
}

void TextEdit::setUpperCase(bool on) {
    upperCase_ = on;
    if (on && text() != text().toUpper()) setText(text().toUpper());
}

void TextEdit::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { QLineEdit::keyPressEvent(key); });
}

}  // namespace vesk::controls
