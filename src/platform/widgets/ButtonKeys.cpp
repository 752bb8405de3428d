// Enter on a focused push button.
#include "platform/widgets/ButtonKeys.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vesk {
namespace {

class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus()) return false;
        button->click();
        return true;
    }
};

}  // namespace

void pressFocusedButtonOnEnter(QWidget* window) {
    auto* presses = new EnterPresses(window);
    for (QPushButton* b : window->findChildren<QPushButton*>()) b->installEventFilter(presses);
}

}  // namespace vesk
