// The command buttons of the windows built from a control table. Enter on the focused button presses
// it, as Space does, whether or not the button is its window's default: the fields' Enter-as-Tab
// moves the focus from field to field, and the button it reaches is pressed by the next Enter.
#pragma once

#include <QPushButton>

namespace vesk::controls {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vesk::controls
