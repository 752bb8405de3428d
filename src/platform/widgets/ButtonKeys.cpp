// Enter on a focused push button.
#include "platform/widgets/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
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

// Watches the keys of the whole application: an Alt+letter that reached no shortcut is dropped.
class AltLetters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (mods != Qt::AltModifier) return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;
        // A menu dropped down by its mnemonic takes its items' letters with Alt still held.
        if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched)) return false;
        return true;
    }
};

// The application's style with the desktop's focus frame on push buttons.
class ButtonFocusStyle : public QProxyStyle {
public:
    explicit ButtonFocusStyle(const QString& base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool button = qobject_cast<const QPushButton*>(widget) != nullptr;
        if (button && element == PE_PanelButtonCommand && (option->state & State_HasFocus)) {
            // The panel of a focused button is drawn as an unfocused one: the outline is the default's.
            if (const auto* b = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton plain(*b);
                plain.state &= ~State_HasFocus;
                QProxyStyle::drawPrimitive(element, &plain, painter, widget);
                return;
            }
        }
        if (button && element == PE_FrameFocusRect) {
            if (!(option->state & State_KeyboardFocusChange)) return;
            painter->save();
            painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

}  // namespace

void showButtonFocusAsDottedFrame() {
    if (!qApp || dynamic_cast<ButtonFocusStyle*>(QApplication::style())) return;
    QApplication::setStyle(new ButtonFocusStyle(QApplication::style()->name()));
}

void typeNothingOnAltLetters() {
    static QPointer<AltLetters> installed;
    if (installed || !qApp) return;
    installed = new AltLetters(qApp);
    qApp->installEventFilter(installed);
}

void pressFocusedButtonsOnEnter() {
    static QPointer<EnterPresses> installed;
    if (installed || !qApp) return;
    installed = new EnterPresses(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace vesk
