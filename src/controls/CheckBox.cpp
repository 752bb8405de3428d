// Check boxes and option buttons of the windows.
#include "controls/CheckBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "controls/KeyPress.h"

namespace vesk::controls {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) { connect(this, &QCheckBox::clicked, this, &CheckBox::clickEffect); }

void CheckBox::setValue(int value) {
    const bool on = value != 0;
    if (on == isChecked()) return;
    setChecked(on);
    emit clickEffect();
}

void CheckBox::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { QCheckBox::keyPressEvent(key); });
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QRadioButton::clicked, this, &OptionButton::clickEffect);
}

void OptionButton::setValue(bool value) {
    if (value == isChecked()) return;
    if (!value) {
        // Clearing one button of an exclusive group is only possible with the group's rule off.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(true);
    emit clickEffect();
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) {
        QRadioButton::keyPressEvent(key);
        // An arrow key moves to the group's next button and selects it, also from a group with none
        // selected yet (the toolkit moves only the focus then).
        const int k = key->key();
        if (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Left && k != Qt::Key_Right) return;
        auto* next = qobject_cast<OptionButton*>(QApplication::focusWidget());
        if (next && next != this && next->parentWidget() == parentWidget() && next->autoExclusive() &&
            next->isEnabled() && !next->isChecked())
            next->click();
    });
}

}  // namespace vesk::controls
