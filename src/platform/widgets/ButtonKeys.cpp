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

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || !(option->state & State_HasFocus) ||
            !qobject_cast<const QPushButton*>(widget)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Drawn as an unfocused button (the outline stays the default button's sign), then the focus
        // as a dotted frame inside.
        QStyleOptionButton plain(*button);
        plain.state &= ~State_HasFocus;
        QProxyStyle::drawControl(element, &plain, painter, widget);
        const int inset = pixelMetric(PM_DefaultFrameWidth, option, widget) + 2;
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(inset, inset, -inset - 1, -inset - 1));
        painter->restore();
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
