// Check boxes and option buttons of the windows, with the key-press notification and the click
// effect: raised by a click of the user and also when code changes the value, as the windows expect.
#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <cstdint>

namespace vesk::controls {

// A check box (also the control pack's boolean field): value 0 unchecked, 1 checked.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int value() const { return isChecked() ? 1 : 0; }
    // Sets the value; a change runs the click effect at once.
    void setValue(int value);
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

signals:
    void keyPress(std::int16_t& keyAscii);
    // The user clicked the box, or code changed its value.
    void clickEffect();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool enterMovesNext_ = false;
};

// An option button; the buttons of one frame (one parent) exclude each other.
class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);
    bool value() const { return isChecked(); }
    // Selects or clears the button; selecting a button that was not selected runs its click effect.
    void setValue(bool value);
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

signals:
    void keyPress(std::int16_t& keyAscii);
    // The user clicked the button, or code selected it.
    void clickEffect();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool enterMovesNext_ = false;
};

}  // namespace vesk::controls
