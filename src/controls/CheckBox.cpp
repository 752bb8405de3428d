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
    const GatedKey gated = gateKeyPress(*event, [this](std::int16_t& key) { emit keyPress(key); }, enterMovesNext_);
    if (gated.swallowed) {
        event->accept();
        return;
    }
    QCheckBox::keyPressEvent(gated.event(event));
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
    const GatedKey gated = gateKeyPress(*event, [this](std::int16_t& key) { emit keyPress(key); }, enterMovesNext_);
    if (gated.swallowed) {
        event->accept();
        return;
    }
    QRadioButton::keyPressEvent(gated.event(event));
}

}  // namespace vesk::controls
