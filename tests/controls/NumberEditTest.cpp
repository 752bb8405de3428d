// Currency, whole-number and date fields: the shown text, the value, typing within the bounds.
#include <QLineEdit>
#include <QStringList>
#include <QSignalSpy>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/DateEdit.h"
#include "controls/NumberEdit.h"
#include "platform/MsgBox.h"

namespace vesk::controls {
namespace {

TEST(NumberEdit, ParsesEveryShownForm) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {" 0.00", 0.0},     {" 0", 0.0},           {"1234.5", 1234.5}, {"$1,234.00", 1234.0}, {"($1,234)", -1234.0},
        {"-5", -5.0},       {"5-", -5.0},          {".25", 0.25},      {"+7", 7.0},           {"", std::nullopt},
        {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"$", std::nullopt}, {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberEdit::parse(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(NumberEdit, ShowsTheValueByItsFormat) {
    CurrencyEdit amount;
    EXPECT_EQ(amount.text(), QStringLiteral(" 0.00"));  // untouched
    amount.setDecimalPlaces(0);
    EXPECT_EQ(amount.text(), QStringLiteral(" 0"));
    amount.setValue(1234.5);
    EXPECT_EQ(amount.text(), QStringLiteral(" 1235"));  // shown rounded, the value keeps its cents
    EXPECT_DOUBLE_EQ(amount.value(), 1234.5);
    amount.setValue(-12.0);
    EXPECT_EQ(amount.text(), QStringLiteral("-12"));

    CurrencyEdit debit;  // the debit fields: whole dollars, sign, grouping, parentheses
    debit.setDecimalPlaces(0);
    debit.setCurrencySymbol(QStringLiteral("$"));
    debit.setThousandsSeparator(true);
    debit.setNegativeInParentheses(true);
    debit.setLeadingBlank(false);
    debit.setText(QStringLiteral("$1,234,567.00"));
    EXPECT_EQ(debit.text(), QStringLiteral("$1,234,567"));
    debit.setText(QStringLiteral("($310.40)"));
    EXPECT_EQ(debit.text(), QStringLiteral("($310)"));
    EXPECT_DOUBLE_EQ(debit.value(), -310.4);

    CurrencyEdit rate;
    rate.setDecimalPlaces(4);
    rate.setText(QStringLiteral(".09"));
    EXPECT_EQ(rate.text(), QStringLiteral(" 0.0900"));
}

TEST(NumberEdit, AnEmptiedFieldReadsZeroUnlessItAllowsEmpty) {
    CurrencyEdit amount;
    amount.setDecimalPlaces(0);
    amount.setText(QString());
    EXPECT_FALSE(amount.valueIsNull());
    EXPECT_EQ(amount.text(), QStringLiteral(" 0"));
    amount.setAllowNull(true);
    amount.setText(QStringLiteral("not a number"));
    EXPECT_TRUE(amount.valueIsNull());
    EXPECT_EQ(amount.value(), 0.0);
    EXPECT_EQ(amount.text(), QString());
}

class NumberTyping : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 80);
        amount = new CurrencyEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::TabFocusReason);
    }
    void type(const QString& keys) {
        amount->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(amount, keys);
        other->setFocus(Qt::TabFocusReason);
    }
    QWidget window;
    CurrencyEdit* amount = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumberTyping, TypingStaysWithinTheDecimalsAndTheMaximum) {
    amount->setDecimalPlaces(0);
    amount->setMinValue(0);
    amount->setMaxValue(99999999);
    QSignalSpy invalid(amount, &NumberEdit::invalidData);
    QSignalSpy changed(amount, &NumberEdit::changed);
    type(QStringLiteral("123456789"));
    EXPECT_EQ(amount->text(), QStringLiteral(" 12345678"));
    EXPECT_EQ(invalid.count(), 1);
    EXPECT_GE(changed.count(), 8);
    type(QStringLiteral("-5.5"));  // no sign below a minimum of 0; no point, nor the cents after it, without decimals
    EXPECT_EQ(amount->text(), QStringLiteral(" 5"));
}

// Says each message box it is shown and answers it with its first button.
class SaidBoxes : public MessageBoxService {
public:
    SaidBoxes() { setMessageBoxService(this); }
    ~SaidBoxes() override { setMessageBoxService(nullptr); }
    int show(const MessageBoxRequest& request) override {
        said << request.title + QLatin1Char('|') + request.text;
        return vbOK;
    }
    QStringList said;
};

// A box of whole dollars (the ST-14 amount, the ST-4 base): a thousands comma says nothing about the
// figure, and a point never makes the cents typed after it into dollars: it is refused with a word and so
// are those cents. A minus and a ninth digit stay refused, without a word.
TEST_F(NumberTyping, AWholeDollarBoxTakesCommasAndKeepsTheDollarsOfATypedPoint) {
    amount->setDecimalPlaces(0);
    amount->setMinValue(0);
    amount->setMaxValue(99999999);
    SaidBoxes boxes;
    const struct {
        const char* typed;
        const char* shown;
        double value;
        int words;  // message boxes said
    } cases[] = {
        {"1,234", " 1234", 1234, 0},
        {"12,345,678", " 12345678", 12345678, 0},
        {"1,234.50", " 1234", 1234, 1},
        {"1234.5", " 1234", 1234, 1},
        {".75", " 1234", 1234, 1},  // typed over the figure: the figure stays
        {"-250", " 250", 250, 0},
        {"123,456,789", " 12345678", 12345678, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.said.clear();
        type(QLatin1String(c.typed));
        EXPECT_EQ(amount->text(), QLatin1String(c.shown));
        EXPECT_DOUBLE_EQ(amount->value(), c.value);
        ASSERT_EQ(boxes.said.size(), c.words) << boxes.said.join(" / ").toStdString();
        if (c.words) {
            EXPECT_TRUE(boxes.said[0].startsWith(QStringLiteral("Whole Dollars Only|"))) << boxes.said[0].toStdString();
        }
    }
    // Pasted (Ctrl+V): a figure with cents keeps its dollars and says so; a text that is no figure is
    // refused with a word; a figure that fits is taken without one.
    const struct {
        const char* pasted;
        const char* shown;
        const char* said;  // the title of the box said, or none
    } pastes[] = {
        {"1,234.50", " 1234", "Whole Dollars Only"},
        {"abc", " 0", "Not Pasted"},
        {"2,500", " 2500", nullptr},
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.pasted);
        boxes.said.clear();
        QGuiApplication::clipboard()->setText(QLatin1String(p.pasted));
        amount->setFocus(Qt::TabFocusReason);
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Backspace);
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(amount->text(), QLatin1String(p.shown));
        ASSERT_EQ(boxes.said.size(), p.said ? 1 : 0) << boxes.said.join(" / ").toStdString();
        if (p.said) {
            EXPECT_TRUE(boxes.said[0].startsWith(QLatin1String(p.said) + QLatin1Char('|'))) << boxes.said[0].toStdString();
        }
    }
    // A whole percent or a count speaks of what it takes, not of dollars.
    for (const auto& [whole, title] : {std::pair{NumberEdit::Whole::Percent, "Whole Percent Only|"},
                                       std::pair{NumberEdit::Whole::Number, "Whole Numbers Only|"}}) {
        SCOPED_TRACE(title);
        amount->setWhole(whole);
        boxes.said.clear();
        type(QStringLiteral("5.5"));
        ASSERT_EQ(boxes.said.size(), 1);
        EXPECT_TRUE(boxes.said[0].startsWith(QLatin1String(title))) << boxes.said[0].toStdString();
        EXPECT_FALSE(boxes.said[0].contains(QLatin1String("dollars")));
    }
    amount->setWhole(NumberEdit::Whole::Dollars);
    // Digits typed after the point and an edit key are dollars again.
    amount->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(amount, QStringLiteral("12.3"));
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClicks(amount, QStringLiteral("45"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->text(), QStringLiteral(" 145"));
}

TEST_F(NumberTyping, FocusShowsThePlainNumberAndLeavingFormatsIt) {
    amount->setValue(1234.5);
    amount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->QLineEdit::text(), QStringLiteral("1234.50"));
    EXPECT_EQ(amount->selectedText(), QStringLiteral("1234.50"));  // typing replaces it
    QTest::keyClicks(amount, QStringLiteral("7.125"));
    EXPECT_EQ(amount->QLineEdit::text(), QStringLiteral("7.12"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->QLineEdit::text(), QStringLiteral(" 7.12"));
    EXPECT_DOUBLE_EQ(amount->value(), 7.12);
}

TEST_F(NumberTyping, ATypedValueOutsideTheBoundsIsBroughtWithinThem) {
    auto* copies = new LongIntegerEdit(&window);
    copies->move(0, 20);
    copies->show();
    copies->setMinValue(1);
    copies->setMaxValue(9);
    copies->setValue(12);  // a stored value outside the bounds is kept until the user types
    EXPECT_EQ(copies->longValue(), 12);
    copies->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(copies, QStringLiteral("0"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(copies->text(), QStringLiteral("1"));
    copies->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copies, Qt::Key_Delete);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(copies->longValue(), 1);  // emptied: 0, then the minimum
}

TEST(DateEdit, ReadsTheUsualFormsAndShowsOne) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"JUL 20, 2021", QDate(2021, 7, 20)}, {"07/20/2021", QDate(2021, 7, 20)}, {"7/2/2021", QDate(2021, 7, 2)},
        {"2021-07-20", QDate(2021, 7, 20)},   {"20210720", QDate(2021, 7, 20)},   {"7/20/21", QDate(2021, 7, 20)},
        {"Feb 30, 2021", QDate()},            {"13/01/2021", QDate()},            {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateEdit::parse(QString::fromLatin1(c.text)), c.date);
    }
    DateEdit field;
    field.setText(QStringLiteral("JUL 20, 2021"));
    EXPECT_EQ(field.text(), QStringLiteral("07/20/2021"));
    EXPECT_TRUE(field.isValid());
    field.setText(QStringLiteral("07/3x/2021"));
    EXPECT_EQ(field.text(), QStringLiteral("07/3x/2021"));
    EXPECT_FALSE(field.isValid());
}

}  // namespace
}  // namespace vesk::controls
