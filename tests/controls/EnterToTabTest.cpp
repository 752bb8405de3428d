// Enter as Tab: each edit control hands Enter to the windows' key-press handler, which moves the
// focus to the next field; the Enter itself is never typed.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/ControlTable.h"
#include "controls/CheckBox.h"
#include "controls/DateEdit.h"
#include "controls/MaskEdit.h"
#include "controls/MemoEdit.h"
#include "controls/NumberEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"
#include "platform/widgets/ButtonKeys.h"
#include "platform/widgets/WidgetServices.h"
#include "platform/WindowHost.h"

namespace vesk::controls {
namespace {

// Lays out a window with one control of each entry kind and a button, presses Enter in them and
// checks where the focus lands and what was typed. Enter travels from the control to its keyPress
// handler or its own option, which has a Tab sent through the installed key sender; that Tab
// arrives later, from the event queue. The row order of this table is the focus order the tests
// expect. The key sender must be installed before a key is pressed and taken out before the
// fixture dies.
constexpr ControlSpec kEntryWindow[] = {
    {"fpCombo1", ControlKind::PickCombo, 120, 120, 2655, 315},
    {"ctlName", ControlKind::Text, 120, 600, 2400, 315, "Acme"},
    {"ctlIBTNo", ControlKind::Mask, 120, 1000, 1500, 315, "####-####"},
    {"ctlAmount", ControlKind::Currency, 120, 1400, 1500, 315},
    {"ctlCopies", ControlKind::LongInteger, 120, 1800, 600, 315, "1"},
    {"ctlDate", ControlKind::Date, 120, 2200, 1500, 315, "07/20/2021"},
    {"ctlNote", ControlKind::Memo, 120, 2600, 2400, 615},
    {"ctlProForma", ControlKind::Check, 120, 3400, 2400, 315, "Prompt"},
    {"ctlPrepDate", ControlKind::Option, 120, 3800, 2400, 315, "Preparer and Date"},
    {"OK", ControlKind::Button, 120, 4200, 1200, 375, "OK"},
};

class EnterToTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        setKeySender(&keys);
        pressFocusedButtonsOnEnter();  // the program's rule for every window's buttons
        setClientSizeTwips(&window, 4000, 5000);
        controls = buildControls(&window, kEntryWindow);
        window.show();
        // Without an active window QApplication has no focus widget, and enterIn would have
        // nothing to send its key to.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The sender is a member of the fixture, so the global pointer to it must be dropped before it
    // is destroyed.
    void TearDown() override { setKeySender(nullptr); }

    // Presses Enter in the named control and lets the posted Tab arrive.
    QString enterIn(const QString& name) {
        QWidget* field = controls.widget(name);
        field->setFocus(Qt::TabFocusReason);
        // The focus may sit on a widget inside the control, such as the edit part of a combo, so
        // the key goes to whichever widget really has it.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_Return);
        // The Tab is posted, not sent at once; without this the focus would still be on the old
        // field when it is read below.
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        // An inner widget without a name is reported under its parent's name, so the result can be
        // compared with the table's names. No focus at all gives an empty string.
        return now ? (now->objectName().isEmpty() && now->parentWidget() ? now->parentWidget()->objectName()
                                                                         : now->objectName())
                   : QString();
    }

    WidgetKeySender keys;
    QWidget window;
    ControlSet controls;
};

TEST_F(EnterToTabTest, EnterMovesToTheNextFieldThroughTheKeyPressHandler) {
    // The key code comes by reference, so the handler can change it for the control that raised
    // the signal.
    auto enterToTab = [](std::int16_t& key) { EnterToTab(key); };
    QObject::connect(controls.get<PickCombo>("fpCombo1"), &PickCombo::keyPress, enterToTab);
    QObject::connect(controls.get<TextEdit>("ctlName"), &TextEdit::keyPress, enterToTab);
    QObject::connect(controls.get<MaskEdit>("ctlIBTNo"), &MaskEdit::keyPress, enterToTab);
    QObject::connect(controls.get<NumberEdit>("ctlAmount"), &NumberEdit::keyPress, enterToTab);
    QObject::connect(controls.get<NumberEdit>("ctlCopies"), &NumberEdit::keyPress, enterToTab);
    QObject::connect(controls.get<DateEdit>("ctlDate"), &DateEdit::keyPress, enterToTab);
    QObject::connect(controls.get<MemoEdit>("ctlNote"), &MemoEdit::keyPress, enterToTab);
    QObject::connect(controls.get<CheckBox>("ctlProForma"), &CheckBox::keyPress, enterToTab);
    QObject::connect(controls.get<OptionButton>("ctlPrepDate"), &OptionButton::keyPress, enterToTab);

    const char* const order[] = {"fpCombo1", "ctlName",  "ctlIBTNo",    "ctlAmount",   "ctlCopies",
                                 "ctlDate",  "ctlNote",  "ctlProForma", "ctlPrepDate", "OK"};
    // Stops one short of the end: the last step is from ctlPrepDate to OK, and the button itself
    // has no handler connected here.
    for (int i = 0; i + 1 < int(std::size(order)); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(enterIn(QString::fromLatin1(order[i])), QString::fromLatin1(order[i + 1]));
    }
    // Nothing was typed by the Enter keys.
    EXPECT_EQ(controls.get<TextEdit>("ctlName")->text(), QStringLiteral("Acme"));
    // The memo is the telling case, as a plain Enter would have left a new line in it.
    EXPECT_EQ(controls.get<MemoEdit>("ctlNote")->text(), QString());
    EXPECT_EQ(controls.get<MaskEdit>("ctlIBTNo")->text(), QString());
    EXPECT_EQ(controls.get<PickCombo>("fpCombo1")->text(), QString());
    EXPECT_EQ(controls.get<DateEdit>("ctlDate")->text(), QStringLiteral("07/20/2021"));
}

TEST_F(EnterToTabTest, TheControlsOwnOptionDoesTheSame) {
    // No keyPress handler is connected in this test, so the move comes from the option alone.
    controls.get<TextEdit>("ctlName")->setEnterMovesNext(true);
    controls.get<MemoEdit>("ctlNote")->setEnterMovesNext(true);
    EXPECT_EQ(enterIn(QStringLiteral("ctlName")), QStringLiteral("ctlIBTNo"));
    EXPECT_EQ(enterIn(QStringLiteral("ctlNote")), QStringLiteral("ctlProForma"));
    EXPECT_EQ(controls.get<MemoEdit>("ctlNote")->text(), QString());
}

TEST_F(EnterToTabTest, WithoutTheRuleAMemoTakesEnterAsANewLine) {
    auto* memo = controls.get<MemoEdit>("ctlNote");
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("a"));
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    EXPECT_EQ(memo->text(), QStringLiteral("a\nb"));
    EXPECT_TRUE(memo->hasFocus());
}

// The fields' Enter moves on; Enter on the button it reaches presses it (the program's rule for every
// button), even when the window made it no default button (the schedule windows), and leaves the focus
// where it is.
TEST_F(EnterToTabTest, EnterOnTheFocusedButtonPressesIt) {
    auto* ok = controls.get<QPushButton>("OK");
    // With auto-default off, Qt's own Enter handling in dialogs can't be what presses the button.
    ok->setAutoDefault(false);
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&pressed] { ++pressed; });
    controls.get<OptionButton>("ctlPrepDate")->setEnterMovesNext(true);
    EXPECT_EQ(enterIn(QStringLiteral("ctlPrepDate")), QStringLiteral("OK"));
    EXPECT_EQ(pressed, 0) << "the field's Enter only moved the focus";
    // Here enterIn starts and ends on the button: the press sends no Tab, so the focus stays.
    EXPECT_EQ(enterIn(QStringLiteral("OK")), QStringLiteral("OK"));
    EXPECT_EQ(pressed, 1);
    ok->setEnabled(false);
    // The key is sent to the button directly, since a disabled widget can't take the focus and
    // enterIn would type into some other one.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(pressed, 1) << "a disabled button is not pressed";
}

}  // namespace
}  // namespace vesk::controls
