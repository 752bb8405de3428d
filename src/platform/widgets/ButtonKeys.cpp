// Enter on a focused push button.
#include "platform/widgets/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace vesk {
namespace {

// Watches the keys of the whole application: only a push button's own Enter is taken.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        if (!button->isEnabled() || !button->hasFocus()) return false;
        button->click();
        return true;
    }
};

}  // namespace

void pressFocusedButtonsOnEnter() {
    static QPointer<EnterPresses> installed;
    if (installed || !qApp) return;
    installed = new EnterPresses(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace vesk
