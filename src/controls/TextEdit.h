// The plain text box of the windows: a line of text with a change notification, an optional
// upper-case rule, a hidden (password) display and the key-press notification.
#pragma once

#include <QLineEdit>
#include <cstdint>

namespace vesk::controls {

class TextEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);

    // Letters typed or set are kept in upper case.
    void setUpperCase(bool on);
    bool upperCase() const { return upperCase_; }
    // What the box holds is shown as one placeholder character a character.
    void setPasswordMode(bool on) { setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); }
    // Enter moves to the next field (the program's Enter-as-Tab rule) without a handler.
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

signals:
    // A key with a character code (13 Enter, 8 Backspace, 27 Escape, or the typed character); the
    // handler may change the code or set it to 0 so that nothing is typed.
    void keyPress(std::int16_t& keyAscii);
    // The text changed, by typing or from code.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool upperCase_ = false;
    bool enterMovesNext_ = false;
};

}  // namespace vesk::controls
