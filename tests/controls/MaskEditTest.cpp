// Masked fields: the entry read back with its literals, as the save checks of the windows read it.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/MaskEdit.h"
#include "controls/MaskText.h"

namespace vesk::controls {
namespace {

// Checks masked entry at two levels: MaskText, which fits characters into a mask, and MaskEdit,
// the field that feeds it keys, clicks and assigned text. The entry is kept without gaps and has
// two readings: the text, with literals up to where the entry has come, and the display, which
// fills open places with a prompt. The typing tests share a fixture that shows and focuses a fresh
// field, and each sets the mask it needs before typing.
struct AssignCase {
    const char* mask;
    const char* given;
    const char* text;     // read back with literals
    const char* display;  // shown with prompt "_"
};

TEST(MaskText, FitsGivenTextIntoTheMask) {
    // Literals are read back as far as the entry reaches, including those right after a filled
    // group: 1234 in ####-#### gives "1234-", while 31255 in the phone mask gives "(312)55".
    // Characters beyond the last place are dropped, as the 9 of 1234-56789, and so is one that
    // doesn't fit, as the blank before Joe at a place marked A.
    const AssignCase cases[] = {
        {"(###)###-####", "", "(", "(___)___-____"},
        {"(###)###-####", "3125551212", "(312)555-1212", "(312)555-1212"},
        {"(###)###-####", "(312)555-1212", "(312)555-1212", "(312)555-1212"},
        {"(###)###-####", "(   )   -", "(", "(___)___-____"},
        {"(###)###-####", "31255", "(312)55", "(312)55_-____"},
        {"####-####", "", "", "____-____"},
        {"####-####", "1234", "1234-", "1234-____"},
        {"####-####", "12345678", "1234-5678", "1234-5678"},
        {"####-####", "1234-5678", "1234-5678", "1234-5678"},
        {"####-####", "1234-56789", "1234-5678", "1234-5678"},
        {"###-####-#", "0220068 6", "022-0068-6", "022-0068-6"},
        {"###", "001", "001", "001"},
        {"A&&&&", " Joe", "Joe", "Joe__"},
        {"A&&&&", "J. Co", "J. Co", "J. Co"},
        {"&&&", "a-b", "a-b", "a-b"},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- '" + c.given + "'");
        MaskText entry{InputMask(QString::fromLatin1(c.mask))};
        entry.assign(QString::fromLatin1(c.given));
        EXPECT_EQ(entry.text().toStdString(), c.text);
        EXPECT_EQ(entry.display(QLatin1Char('_')).toStdString(), c.display);
    }
}

TEST(MaskText, InsertAndRemoveKeepTheEntryWithoutGaps) {
    MaskText entry{InputMask(QStringLiteral("####-####"))};
    entry.assign(QStringLiteral("12345678"));
    // A refused character leaves the entry as it was; the next insert still finds 12345678.
    EXPECT_FALSE(entry.insert(3, QLatin1Char('x')));
    EXPECT_TRUE(entry.insert(3, QLatin1Char('9')));  // a full mask: the character is replaced
    EXPECT_EQ(entry.text(), QStringLiteral("1239-5678"));
    // The second argument is the end of the range, not a count: places 1 and 2 go, so 1239-5678
    // loses its 2 and 3 and the rest closes up to 1956-78.
    entry.remove(1, 3);
    EXPECT_EQ(entry.text(), QStringLiteral("1956-78"));
    // A character that no longer fits where it moves to ends the entry there.
    MaskText name{InputMask(QStringLiteral("A&&"))};
    name.assign(QStringLiteral("A B"));
    // With the A gone, the blank would move to the first place, which doesn't take it, so the B
    // behind it is lost as well.
    name.remove(0, 1);
    EXPECT_EQ(name.text(), QString());
}

class MaskEditTyping : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        edit.setFocus();
    }
    MaskEdit edit;
};

TEST_F(MaskEditTyping, PhoneReadsBackWithItsLiterals) {
    edit.setMask(QStringLiteral("(###)###-####"));
    // An empty phone field doesn't read as an empty string: the leading literal is there from the
    // start, so a check for a missing number has to allow for "(".
    EXPECT_EQ(edit.text(), QStringLiteral("("));
    QTest::keyClicks(&edit, QStringLiteral("312"));
    EXPECT_EQ(edit.text(), QStringLiteral("(312)"));
    QTest::keyClicks(&edit, QStringLiteral("5551212"));
    EXPECT_EQ(edit.text(), QStringLiteral("(312)555-1212"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("(312)555-1212"));
    EXPECT_TRUE(edit.isComplete());
}

TEST_F(MaskEditTyping, TypedLiteralsAreTakenAsMovingPastThem) {
    edit.setMask(QStringLiteral("####-####"));
    // The typed dash is used up by the mask's own dash. It is neither doubled nor refused, hence
    // the length of 9.
    QTest::keyClicks(&edit, QStringLiteral("1234-5678"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234-5678"));
    EXPECT_EQ(edit.text().size(), 9);
}

TEST_F(MaskEditTyping, RefusedCharactersAreReportedAndNotTyped) {
    edit.setMask(QStringLiteral("####-####"));
    QSignalSpy invalid(&edit, &MaskEdit::invalidData);
    // The refused letter takes no place: the 3 lands right after the 2, and one signal is sent for
    // the one bad key.
    QTest::keyClicks(&edit, QStringLiteral("12a3"));
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
    EXPECT_EQ(invalid.count(), 1);
    EXPECT_EQ(edit.displayText(), QStringLiteral("123_-____"));
}

TEST_F(MaskEditTyping, BackspaceAndDeleteCloseTheGap) {
    edit.setMask(QStringLiteral("###-####-#"));
    QTest::keyClicks(&edit, QStringLiteral("0220068"));
    // Before this key the text ends in a literal, "022-0068-". Backspace reaches past it and takes
    // the 8.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("022-006"));
    QTest::keyClick(&edit, Qt::Key_Home);
    // Deleting the first 0 shifts the digits over the literal: 022006 becomes 22006, read as
    // 220-06.
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("220-06"));
    // Selects the whole entry, so the next digit replaces it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("9"));
}

TEST_F(MaskEditTyping, ChangeNotificationFollowsTheEntry) {
    edit.setMask(QStringLiteral("&&&&&&"));
    edit.setUpperCase(true);
    QSignalSpy changed(&edit, &MaskEdit::changed);
    // One change per key taken, and the letters are raised to capitals before they are stored.
    QTest::keyClicks(&edit, QStringLiteral("ab1"));
    EXPECT_EQ(edit.text(), QStringLiteral("AB1"));
    EXPECT_EQ(changed.count(), 3);
    edit.setText(QStringLiteral("AB1"));
    EXPECT_EQ(changed.count(), 3);  // the same entry: no change
    edit.clear();
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(MaskEditTyping, PasswordModeHidesWhatIsTyped) {
    edit.setMask(QStringLiteral("&&&&&&"));
    edit.setPasswordMode(true);
    QTest::keyClicks(&edit, QStringLiteral("SECRET"));
    EXPECT_EQ(edit.text(), QStringLiteral("SECRET"));
    // Only the display is masked, one star for each character; text() still gives the real entry.
    EXPECT_EQ(edit.displayText(), QStringLiteral("******"));
}

TEST_F(MaskEditTyping, TheKeyPressHandlerCanReplaceOrDropAKey) {
    edit.setMask(QStringLiteral("&&&&"));
    QObject::connect(&edit, &MaskEdit::keyPress, [](std::int16_t& key) {
        // The key is passed by reference: 0 drops it, another code is typed in its place. From
        // axbc the x vanishes and b becomes B.
        if (key == 'x') key = 0;
        if (key == 'b') key = 'B';
    });
    QTest::keyClicks(&edit, QStringLiteral("axbc"));
    EXPECT_EQ(edit.text(), QStringLiteral("aBc"));
}

// The point of the field where a click puts the cursor before shown position `pos`.
QPoint pointOfPosition(QLineEdit& edit, int pos) {
    // Tries each pixel from the left at half height and takes the first that maps to the position.
    // If none does, the right edge is used, which is as far beyond the entry as a click can go.
    for (int x = 0; x < edit.width(); ++x) {
        const QPoint p(x, edit.height() / 2);
        if (edit.cursorPositionAt(p) == pos) return p;
    }
    return QPoint(edit.width() - 1, edit.height() / 2);
}

TEST_F(MaskEditTyping, AClickBeyondTheEntryStartsTypingAtItsEnd) {
    // A name kept padded with blanks to its width (the preparer name for e-file) counts up to its
    // last word; a field of blanks only is empty.
    struct ClickCase {
        const char* mask;
        QString given;
        int clickAt;  // shown position clicked
        int cursor;   // shown position of the cursor after the click
        const char* typed;
        QString text;
    };
    // The cursor goes to the end of the last word, not to where the click fell. In JOHN DOE padded
    // to 30 a click at 20 lands at 8, and the S typed there replaces a blank, as the mask is full.
    // "AB" with two blanks in a mask of six still has room, so the C pushes the blanks on and the
    // text grows to five. In the phone mask literals count as shown positions: 1 when empty, 5
    // after (312).
    const ClickCase cases[] = {
        {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", QString(30, ' '), 15, 0, "JOHN", "JOHN" + QString(26, ' ')},
        {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", "JOHN DOE" + QString(22, ' '), 20, 8, "S", "JOHN DOES" + QString(21, ' ')},
        {"&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&", QString(), 15, 0, "JOHN", "JOHN"},
        {"&&&&&&", "AB  ", 5, 2, "C", "ABC  "},
        {"(###)###-####", QString(), 8, 1, "312", "(312)"},
        {"(###)###-####", "312", 10, 5, "5", "(312)5"},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- '" + c.given.toStdString() + "', click at " + std::to_string(c.clickAt));
        edit.setMask(QString::fromLatin1(c.mask));
        edit.setText(c.given);
        edit.resize(400, edit.height());
        QTest::mouseClick(&edit, Qt::LeftButton, {}, pointOfPosition(edit, c.clickAt));
        EXPECT_EQ(edit.cursorPosition(), c.cursor);
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.text(), c.text);
    }
}

TEST_F(MaskEditTyping, WithoutAMaskItIsAPlainTextField) {
    // No mask was set on this fresh field, so nothing is refused and no literals are added.
    QTest::keyClicks(&edit, QStringLiteral("Any text"));
    EXPECT_EQ(edit.text(), QStringLiteral("Any text"));
}

}  // namespace
}  // namespace vesk::controls
