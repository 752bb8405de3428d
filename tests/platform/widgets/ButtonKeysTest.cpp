// Enter on a focused push button presses it in every kind of window the program shows: a plain window,
// a dialog whose buttons are no default ones, a dialog with a default button elsewhere. Enter typed in a
// field, or on a disabled button, presses nothing; a second install does not press twice.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "platform/widgets/ButtonKeys.h"

using namespace vesk;

namespace {

struct ButtonKeysWindow {
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    int firstPressed = 0, secondPressed = 0;
};

void buttonKeysBuild(ButtonKeysWindow& w, QWidget* window) {
    w.window.reset(window);
    auto* layout = new QVBoxLayout(window);
    w.field = new QLineEdit(window);
    w.first = new QPushButton(QStringLiteral("OK"), window);
    w.second = new QPushButton(QStringLiteral("Cancel"), window);
    for (QWidget* c : {static_cast<QWidget*>(w.field), static_cast<QWidget*>(w.first), static_cast<QWidget*>(w.second)})
        layout->addWidget(c);
    QObject::connect(w.first, &QPushButton::clicked, [&w] { ++w.firstPressed; });
    QObject::connect(w.second, &QPushButton::clicked, [&w] { ++w.secondPressed; });
}

}  // namespace

TEST(ButtonKeys, EnterOnTheFocusedButtonPressesItInEveryKindOfWindow) {
    pressFocusedButtonsOnEnter();
    pressFocusedButtonsOnEnter();  // installed once: a button is still pressed once
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "a plain window" : kind == 1 ? "a dialog without default buttons" : "a dialog whose OK is its default");
        ButtonKeysWindow w;
        if (kind == 0) {
            buttonKeysBuild(w, new QWidget(nullptr, Qt::Window));
        } else {
            buttonKeysBuild(w, new QDialog());
            w.first->setAutoDefault(false);
            w.second->setAutoDefault(false);
            if (kind == 2) w.first->setDefault(true);
        }
        w.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));

        w.second->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.second, Qt::Key_Return);
        EXPECT_EQ(w.secondPressed, 1);
        EXPECT_EQ(w.firstPressed, 0) << "the focused button, not the default one";
        QTest::keyClick(w.second, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(w.secondPressed, 2) << "the keypad's Enter too";
        QTest::keyClick(w.second, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(w.secondPressed, 2) << "Ctrl+Enter is no press";

        w.field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.field, Qt::Key_Return);
        EXPECT_EQ(w.secondPressed, 2);
        EXPECT_EQ(w.firstPressed, kind == 2 ? 1 : 0) << "Enter in a field presses only a default button";

        w.second->setFocus(Qt::TabFocusReason);
        w.second->setEnabled(false);
        QTest::keyClick(w.second, Qt::Key_Return);
        EXPECT_EQ(w.secondPressed, 2) << "a disabled button is not pressed";
    }
}

// An Alt+letter that is no shortcut types nothing into a field; a button's Alt mnemonic still presses it.
TEST(ButtonKeys, AnAltLetterTypesNothingAndAMnemonicStillActs) {
    typeNothingOnAltLetters();
    typeNothingOnAltLetters();  // installed once
    ButtonKeysWindow w;
    buttonKeysBuild(w, new QDialog());
    w.first->setText(QStringLiteral("&OK"));
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w.field, QStringLiteral("Pat"));
    QTest::keyClick(w.field, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(w.field, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(w.field, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(w.field->text(), "Pat");
    QTest::keyClick(w.field, Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.firstPressed == 1; }));
    EXPECT_EQ(w.field->text(), "Pat");
}

// A push button that has the keyboard's focus keeps an unfocused button's outline (the stronger one is
// the default button's) and shows the focus as a frame inside it.
TEST(ButtonKeys, AFocusedButtonShowsAFrameInsideAndNotTheDefaultOutline) {
    showButtonFocusAsDottedFrame();
    showButtonFocusAsDottedFrame();  // installed once
    ButtonKeysWindow w;
    buttonKeysBuild(w, new QDialog());
    for (QPushButton* b : {w.first, w.second}) {
        b->setAutoDefault(false);
        b->setText(QStringLiteral("Same"));
    }
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.first, Qt::Key_Tab);  // to the second button, by the keyboard
    ASSERT_TRUE(w.second->hasFocus());
    const QImage plain = w.first->grab().toImage(), focused = w.second->grab().toImage();
    ASSERT_EQ(plain.size(), focused.size());
    int outlineDiffers = 0, insideDiffers = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == focused.pixel(x, y)) continue;
            const bool outline = x < 2 || y < 2 || x >= plain.width() - 2 || y >= plain.height() - 2;
            ++(outline ? outlineDiffers : insideDiffers);
        }
    }
    EXPECT_EQ(outlineDiffers, 0) << "the focused button's outline is not an unfocused one's";
    EXPECT_GT(insideDiffers, 0) << "the focus shows nowhere";
}
