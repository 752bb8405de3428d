// The masked field of the windows.
#include "controls/MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "controls/KeyPress.h"

namespace vesk::controls {

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
        if (rendering_) return;
        takeShownText(shown);
    });
}

void MaskEdit::setMask(const QString& mask) {
    entry_ = MaskText(InputMask(mask));
    render(0);
}

void MaskEdit::setPromptChar(QChar prompt) {
    prompt_ = prompt;
    render(cursorSlot());
}

void MaskEdit::setPasswordMode(bool on) {
    hidden_ = on;
    if (!masked()) setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
    render(cursorSlot());
}

QString MaskEdit::text() const { return masked() ? entry_.text() : QLineEdit::text(); }

void MaskEdit::setText(const QString& text) {
    const QString value = upperCase_ ? text.toUpper() : text;
    if (!masked()) {
        QLineEdit::setText(value);
        return;
    }
    entry_.assign(value);
    render(entry_.filled());
}

void MaskEdit::takeShownText(const QString& shown) {
    if (!masked()) {
        if (upperCase_ && shown != shown.toUpper()) {
            const int cursor = cursorPosition();
            QLineEdit::setText(shown.toUpper());  // comes back here once more, upper case
            setCursorPosition(cursor);
            return;
        }
        emit changed();
        return;
    }
    // A change that did not come through the key handling (the context menu, a drop): take the
    // characters shown, without prompt characters, as a new entry.
    QString typed = shown;
    if (prompt_ != QLatin1Char(' ')) typed.remove(prompt_);
    entry_.assign(upperCase_ ? typed.toUpper() : typed);
    render(entry_.filled());
}

void MaskEdit::render(int cursorSlot) {
    if (!masked()) return;
    rendering_ = true;
    QLineEdit::setText(entry_.display(prompt_, hidden_));
    const InputMask& m = entry_.mask();
    const int slot = std::clamp(cursorSlot, 0, entry_.filled());
    setCursorPosition(slot < m.slotCount() ? m.positionOfSlot(slot) : m.size());
    rendering_ = false;
    const QString now = entry_.text();
    if (now != lastText_) {
        lastText_ = now;
        emit changed();
    }
}

int MaskEdit::cursorSlot() const {
    const int pos = hasSelectedText() ? selectionStart() : cursorPosition();
    return std::min(entry_.mask().slotAtOrAfter(pos), entry_.filled());
}

void MaskEdit::typeText(const QString& typed) {
    int slot = cursorSlot();
    if (hasSelectedText()) {
        const int first = entry_.mask().slotAtOrAfter(selectionStart());
        const int last = entry_.mask().slotAtOrAfter(selectionStart() + selectedText().size());
        entry_.remove(first, last);
        slot = std::min(first, entry_.filled());
    }
    for (QChar c : typed) {
        if (upperCase_) c = c.toUpper();
        if (entry_.insert(slot, c)) {
            ++slot;
            continue;
        }
        // A literal typed where the mask shows one is taken as moving past it.
        if (entry_.mask().hasLiteral(c) && !entry_.mask().accepts(slot, c)) continue;
        render(slot);
        emit invalidData();
        return;
    }
    render(slot);
}

void MaskEdit::removeSelectionOr(int direction) {
    const InputMask& m = entry_.mask();
    if (hasSelectedText()) {
        const int first = m.slotAtOrAfter(selectionStart());
        entry_.remove(first, m.slotAtOrAfter(selectionStart() + selectedText().size()));
        render(first);
        return;
    }
    const int at = m.slotAtOrAfter(cursorPosition());
    const int slot = direction < 0 ? at - 1 : at;
    if (slot < 0 || slot >= entry_.filled()) return;
    entry_.remove(slot, slot + 1);
    render(slot);
}

void MaskEdit::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { handleKey(key); });
}

void MaskEdit::handleKey(QKeyEvent* event) {
    if (!masked() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        typeText(QApplication::clipboard()->text().remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
    } else if (event->matches(QKeySequence::Cut)) {
        if (!hidden_) copy();
        removeSelectionOr(0);
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // The field keeps no undo history of its own.
    } else if (event->key() == Qt::Key_Backspace) {
        removeSelectionOr(-1);
    } else if (event->key() == Qt::Key_Delete) {
        removeSelectionOr(+1);
    } else if (keyAsciiOf(*event) >= 32) {
        typeText(event->text());
    } else {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

int MaskEdit::enteredEnd() const {
    // Blanks at the end are room left, not entry: a name kept padded to its field's width shows as
    // its words followed by blanks, and a field of blanks only is an empty one.
    int end = entry_.filled();
    const QString shown = entry_.display(prompt_);
    while (end > 0 && shown.at(entry_.mask().positionOfSlot(end - 1)) == QLatin1Char(' ')) --end;
    return end;
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (masked() && !hasSelectedText() && cursorPosition() > 0 &&
        entry_.mask().slotAtOrAfter(cursorPosition()) > enteredEnd()) {
        render(enteredEnd());  // no gaps: the cursor goes to the end of the entry
    }
}

void MaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (masked() && !hasSelectedText()) render(std::min(cursorSlot(), enteredEnd()));
}

}  // namespace vesk::controls
