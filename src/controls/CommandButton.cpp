// The command buttons of the windows.
#include "controls/CommandButton.h"

#include <QKeyEvent>

namespace vesk::controls {

// Turns Return or Enter, the keypad's included, into a click on the enabled focused button; other
// keys, and Enter with Shift, Ctrl or Alt, take QPushButton's own handling.
CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (enter && plain && isEnabled()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace vesk::controls
