// The memo field of the windows.
#include "controls/MemoEdit.h"

#include "controls/KeyPress.h"

namespace vesk::controls {

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &MemoEdit::changed);
}

void MemoEdit::keyPressEvent(QKeyEvent* event) {
    const GatedKey gated = gateKeyPress(*event, [this](std::int16_t& key) { emit keyPress(key); }, enterMovesNext_);
    if (gated.swallowed) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(gated.event(event));
}

}  // namespace vesk::controls
