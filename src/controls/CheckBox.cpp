// Check boxes and option buttons of the windows.
#include "controls/CheckBox.h"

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
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { QRadioButton::keyPressEvent(key); });
}

}  // namespace vesk::controls
