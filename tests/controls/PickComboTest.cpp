// The drop-down pick list: tab-joined rows, columns, incremental search with fill-in, the pick
// notifications.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "controls/PickCombo.h"
#include "controls/PickList.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk::controls {
namespace {

// Sends key and mouse events to a PickCombo and checks the rows, the text and the signals that
// result. The fixture shows a window holding the combo and a plain line edit, fills the combo with
// four rows and gives it the focus, so a test starts with no row current and typing possible at
// once. Keys go to lineEdit() while the list is closed and to listView() once it is dropped down;
// outcomes are read back through text(), ListIndex() and the signals. The last test does the same
// for a PickList standing alone, without the fixture.
class PickComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 120);
        list = new PickCombo(&window);
        list->setGeometry(10, 10, 180, 22);
        // Created after the combo, so it follows it in Qt's default tab order. The test that sends
        // Tab from a pick handler expects the focus to land here.
        next = new QLineEdit(&window);
        next->setGeometry(10, 60, 100, 22);
        window.show();
        // Focus and key handling need an active window. A fatal failure in SetUp makes the
        // framework skip the test body, so no test types into a window that never came forward.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // As the client pick lists are set up.
        list->Clear();
        list->setColumns(4);
        list->setColumnHeaderShow(true);
        list->setColumn(0, QStringLiteral("Client Name"), 30);
        list->setColumn(1, QStringLiteral("IBT Number"), 14);
        list->setColumn(2, QStringLiteral("Files by"), 8);
        list->setColumn(3, QStringLiteral("Last Filed For"), 25);
        list->setListApplyTo(7);
        list->setLineStyle(4);
        list->setListWidth(6100);
        list->setAutoSearch(2);
        list->setAutoSearchFill(true);
        list->setAutoSearchFillDelay(1);
        list->setColumnEdit(0);
        list->setColumnSearch(0);
        list->setText(QString());
        // The rows are chosen for their edge cases: Acorn Cafe ends in an empty column, Baker
        // Supply has an empty one in the middle, and "acme west" differs in case from "Acme
        // Hardware" and comes after it.
        for (const char* row : {"Acme Hardware\t1234-5678\tMo\tJune 2021", "Acorn Cafe\t2222-3333\tQtr\t",
                                "Baker Supply\t\tYr\tDecember 2020", "acme west\t9999-9999\tMo\tMay 2021"}) {
            list->setInsertRow(QString::fromLatin1(row));
        }
        // Focus is given last, when the rows are in place, so that a test can type at once.
        list->setFocus(Qt::TabFocusReason);
    }
    // Parent of both widgets below, which its destructor deletes; the raw pointers need no cleanup
    // of their own.
    QWidget window;
    PickCombo* list = nullptr;
    QLineEdit* next = nullptr;
};

TEST_F(PickComboTest, RowsAreSplitAtTheirTabs) {
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->cellText(0, 1), QStringLiteral("1234-5678"));
    EXPECT_EQ(list->cellText(1, 3), QString());  // an empty last column
    EXPECT_EQ(list->cellText(2, 1), QString());  // an empty middle column
    EXPECT_EQ(list->List(2), QStringLiteral("Baker Supply\t\tYr\tDecember 2020"));
    EXPECT_EQ(list->Columns(), 4);
    // setCol chooses the column that the two column properties below report on, here the last of
    // the four.
    list->setCol(3);
    EXPECT_EQ(list->ColHeaderText(), QStringLiteral("Last Filed For"));
    EXPECT_EQ(list->ColWidth(), 25.0);
    EXPECT_TRUE(list->gridLines());
    // Filling the list must not select anything: no row is current and the edit field is empty.
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(list->text(), QString());
    // A search matches the start of a cell whatever the case. "ACME W" passes over row 0, "Acme
    // Hardware", and stops at row 3, "acme west".
    EXPECT_EQ(list->search(QStringLiteral("ACME W")), 3);
    // The second argument is the column and the third asks for the whole cell. Two rows begin with
    // "acme" but none is just that, so the answer is -1.
    EXPECT_EQ(list->search(QStringLiteral("acme"), 0, true), -1);
    EXPECT_EQ(list->search(QStringLiteral("2222-3333"), 1, true), 1);
    // Searching only reports a row; the current one has not moved.
    EXPECT_EQ(list->ListIndex(), -1);
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(PickComboTest, RowsReplacedRemovedAndInsertedKeepTheirTexts) {
    // The order of the three changes matters for the indexes. Once row 0 is gone, Acorn Café is
    // row 0 and Baker Supply row 1; inserting at 1 then pushes Baker Supply to 2 and leaves "acme
    // west" at 3.
    list->setItem(1, QStringLiteral("Acorn Caf\u00e9\t2222-3333\tQtr\tMarch 2021"));
    list->RemoveItem(0);
    list->AddItem(QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t"), 1);
    EXPECT_EQ(list->ListCount(), 4);
    EXPECT_EQ(list->List(0), QStringLiteral("Acorn Caf\u00e9\t2222-3333\tQtr\tMarch 2021"));
    EXPECT_EQ(list->List(1), QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t"));
    EXPECT_EQ(list->List(2), QStringLiteral("Baker Supply\t\tYr\tDecember 2020"));
    // The accented letter takes two bytes in UTF-8 but is one character, so a mix-up of the two
    // counts would show in this cell or in those after it.
    EXPECT_EQ(list->cellText(0, 0), QStringLiteral("Acorn Caf\u00e9"));
    EXPECT_EQ(list->cellText(0, 3), QStringLiteral("March 2021"));
    // Letters beyond ASCII are found whatever their case, as ASCII ones are.
    EXPECT_EQ(list->search(QStringLiteral("\u00e9lan")), 1);
    EXPECT_EQ(list->search(QStringLiteral("ACORN CAF\u00c9")), 0);
    EXPECT_EQ(list->search(QStringLiteral("acme")), 3);
    EXPECT_EQ(list->search(QStringLiteral("Acorn Caf\u00e9"), 0, true), 0);
    // Many replacements leave every row's text as last put.
    for (int i = 0; i < 500; ++i) list->setItem(2, QStringLiteral("Baker Supply\t%1\tYr\t").arg(i));
    EXPECT_EQ(list->List(2), QStringLiteral("Baker Supply\t499\tYr\t"));
    EXPECT_EQ(list->List(3), QStringLiteral("acme west\t9999-9999\tMo\tMay 2021"));
    EXPECT_EQ(list->List(1), QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t"));
}

TEST_F(PickComboTest, RowsAddedAsUtf8ChunksKeepTheirTextsAsTheListGrowsAndChanges) {
    list->Clear();
    // Chunks as the database gives them: the rows' texts one after another, each row's end.
    const QByteArray first = QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t\t\t\tZ\u00fcrich\t1\tYr\tMay 2021").toUtf8();
    // An end is a byte offset into the chunk, just past the row's last byte, with no separator
    // between rows. The É and ü take two bytes, so the ends are 26, 29 and 50, where counting
    // characters would give 25, 28 and 48. The middle row is three tabs, four empty cells.
    const std::vector<qsizetype> firstEnds{qsizetype(QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t").toUtf8().size()),
                                           qsizetype(QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t\t\t\t").toUtf8().size()),
                                           first.size()};
    list->addUtf8Rows(first, firstEnds);
    // Rows enough to fill more than one block of text.
    QByteArray more;
    std::vector<qsizetype> moreEnds;
    for (int i = 0; i < 3000; ++i) {
        more += "Client " + QByteArray::number(i) + "\t" + QByteArray::number(10000000 + i) + "\tMo\tJUN 2021";
        // Ends are counted from the start of their own chunk, so this second chunk begins again at
        // zero although the list already has rows.
        moreEnds.push_back(more.size());
    }
    list->addUtf8Rows(more, moreEnds);
    // The second call appends to the first: 3 + 3000 rows, with client i at row i + 3. The checks
    // below index by that, so a wrong count stops the test here.
    ASSERT_EQ(list->ListCount(), 3003);
    EXPECT_EQ(list->List(0), QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t"));
    EXPECT_EQ(list->List(1), QStringLiteral("\t\t\t"));
    EXPECT_EQ(list->List(2), QStringLiteral("Z\u00fcrich\t1\tYr\tMay 2021"));
    EXPECT_EQ(list->List(3), QStringLiteral("Client 0\t10000000\tMo\tJUN 2021"));
    EXPECT_EQ(list->List(3002), QStringLiteral("Client 2999\t10002999\tMo\tJUN 2021"));
    EXPECT_EQ(list->cellText(2, 0), QStringLiteral("Z\u00fcrich"));
    // An upper-case Ü must find the lower-case one in a row that came in as UTF-8.
    EXPECT_EQ(list->search(QStringLiteral("z\u00dc")), 2);
    EXPECT_EQ(list->search(QStringLiteral("client 2999")), 3002);
    // Replaced and removed until the unused texts are dropped: every row keeps its text.
    for (int i = 0; i < 3000; i += 2) list->setItem(3 + i, QStringLiteral("Client %1 (moved)\t\t\t").arg(i));
    // Removes the row of empty cells. The rows after it move up by one, so client i is now at row
    // i + 2: client 2998 at 3000 and client 2999 at 3001.
    list->RemoveItem(1);
    ASSERT_EQ(list->ListCount(), 3002);
    EXPECT_EQ(list->List(0), QStringLiteral("\u00c9lan Bistro\t4444-5555\tMo\t"));
    EXPECT_EQ(list->List(1), QStringLiteral("Z\u00fcrich\t1\tYr\tMay 2021"));
    EXPECT_EQ(list->List(2), QStringLiteral("Client 0 (moved)\t\t\t"));
    EXPECT_EQ(list->List(3), QStringLiteral("Client 1\t10000001\tMo\tJUN 2021"));
    EXPECT_EQ(list->List(3000), QStringLiteral("Client 2998 (moved)\t\t\t"));
    EXPECT_EQ(list->List(3001), QStringLiteral("Client 2999\t10002999\tMo\tJUN 2021"));
    list->Clear();
    EXPECT_EQ(list->ListCount(), 0);
    // After a Clear, the list must take rows again from index 0, with nothing left of the old
    // texts.
    list->setInsertRow(QStringLiteral("Acme\t\t\t"));
    EXPECT_EQ(list->List(0), QStringLiteral("Acme\t\t\t"));
}

TEST_F(PickComboTest, TypingFindsAndFillsInTheFirstMatch) {
    QSignalSpy rows(list, &PickCombo::listIndexChanged);
    // Both letters match row 0 first. The field takes the row's own spelling, hence the capital A,
    // and the part not yet typed is selected so that the next key replaces it.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("ac"));
    EXPECT_EQ(list->text(), QStringLiteral("Acme Hardware"));
    EXPECT_EQ(list->lineEdit()->selectedText(), QStringLiteral("me Hardware"));  // the filled-in rest
    EXPECT_EQ(list->ListIndex(), 0);
    // The o replaces the selected "me Hardware", giving "Aco", which leads to row 1.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("o"));
    EXPECT_EQ(list->text(), QStringLiteral("Acorn Cafe"));
    EXPECT_EQ(list->ListIndex(), 1);
    // The x replaces the selected "rn Cafe". No row starts with "Acox", so nothing is filled in
    // and no row stays current.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("x"));  // no match: the typed text stays
    EXPECT_EQ(list->text(), QStringLiteral("Acox"));
    EXPECT_EQ(list->ListIndex(), -1);
    // One signal for each change of row: -1 to 0, 0 to 1, and 1 to -1. The second letter of "ac"
    // stayed on row 0 and added none.
    EXPECT_EQ(rows.count(), 3);
}

TEST_F(PickComboTest, TheSearchIgnoresLetterCaseAndTakesTheFirstRowInListOrder) {
    // Rows 0 and 3 both start with these letters. The earlier row wins, although neither is
    // written in capitals.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("ACME "));
    EXPECT_EQ(list->text(), QStringLiteral("Acme Hardware"));
    // With the filled-in rest replaced, the text reads "Acme w", which now fits row 3 alone.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("w"));
    EXPECT_EQ(list->text(), QStringLiteral("acme west"));
    EXPECT_EQ(list->ListIndex(), 3);
}

TEST_F(PickComboTest, PickingFromTheDroppedListRaisesTheNotificationsInOrder) {
    QStringList order;
    QObject::connect(list, &PickCombo::beforeDropDown, [&] { order << "dropdown"; });
    // The text is logged at the moment of the signal, which shows when the field changes: still
    // empty before the pick, already the new row at picked.
    QObject::connect(list, &PickCombo::beforePick, [&] { order << "before:" + list->text(); });
    QObject::connect(list, &PickCombo::picked, [&] { order << "picked:" + list->text(); });
    QSignalSpy lost(list, &PickCombo::lostFocus);
    QTest::keyClick(list->lineEdit(), Qt::Key_F4);  // what the program sends to drop the list down
    ASSERT_TRUE(list->isDroppedDown());
    EXPECT_EQ(lost.count(), 0);  // its own list taking the keys is no loss of focus
    // One step down from row 0 gives row 1, Acorn Cafe, which Return then picks.
    QTest::keyClick(list->listView(), Qt::Key_Down);  // the open list starts on its first row
    QTest::keyClick(list->listView(), Qt::Key_Return);
    EXPECT_FALSE(list->isDroppedDown());
    EXPECT_EQ(order, (QStringList{"dropdown", "before:", "picked:Acorn Cafe"}));
    EXPECT_EQ(list->ListIndex(), 1);

    list->setDroppedDown(true);
    // The rectangle is taken once the list is open and laid out. visualRect gives viewport
    // coordinates, so the click below goes to the viewport and not to the view itself.
    const QRect third = list->listView()->visualRect(list->listModel()->index(2, 0));
    QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(list->text(), QStringLiteral("Baker Supply"));
    EXPECT_EQ(order.last(), QStringLiteral("picked:Baker Supply"));
}

TEST_F(PickComboTest, ThePickHandlerCanMoveTheFocusOnAndLosingItIsReported) {
    WidgetKeySender keys;
    setKeySender(&keys);
    // What the windows do on a pick: send Tab, waiting until it is processed.
    QObject::connect(list, &PickCombo::picked, [&] { SendKeystroke(Keystroke::Tab, true); });
    QString seen;
    // Keeps the text as it was when the focus left. It must already be the picked row, since a
    // window reads the field at that point.
    QObject::connect(list, &PickCombo::lostFocus, [&] { seen = list->text(); });
    list->setDroppedDown(true);
    QTest::keyClick(list->listView(), Qt::Key_Return);  // the first row is current
    EXPECT_EQ(seen, QStringLiteral("Acme Hardware"));
    EXPECT_TRUE(next->hasFocus());
    // The sender is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    setKeySender(nullptr);
}

TEST_F(PickComboTest, AHiddenKeyColumnAndASearchOnTheNextOne) {
    // As the location list is set up: column 0 an ID that is not shown, typing searches column 1.
    list->Clear();
    list->setColumns(3);
    // A width of 0 hides the column; its cells stay readable through cellText.
    list->setColumn(0, QString(), 0);
    list->setColumn(1, QStringLiteral("Location Name"), 28);
    list->setColumn(2, QStringLiteral("County"), 24);
    // The edit column supplies the text shown in the field, and the search column is the one that
    // typed letters are compared with. Both move to the name here, so the ID is neither shown nor
    // searched.
    list->setColumnEdit(1);
    list->setColumnSearch(1);
    list->setInsertRow(QStringLiteral("17\tChicago\tCook"));
    list->setInsertRow(QStringLiteral("18\tCicero\tCook"));
    // The c alone fits Chicago first; with the i, the first match is Cicero in row 1. Its hidden
    // ID, 18, is then read from the current row.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("ci"));
    EXPECT_EQ(list->text(), QStringLiteral("Cicero"));
    EXPECT_EQ(list->cellText(list->ListIndex(), 0), QStringLiteral("18"));
    list->setDroppedDown(true);
    EXPECT_TRUE(list->listView()->isColumnHidden(0));
    EXPECT_FALSE(list->listView()->isHeaderHidden());
    // The list width set by the fixture outlives Clear and the new columns: 6100 / 15 is 406 in
    // whole pixels, and the window may be wider but not narrower.
    EXPECT_GE(list->listView()->window()->width(), 6100 / 15);
    // The visible columns share the width in the ratio of their settings, 28 to 24 or about 1.17.
    // The tolerance leaves room for rounding to pixels.
    EXPECT_NEAR(double(list->listView()->columnWidth(1)) / list->listView()->columnWidth(2), 28.0 / 24.0, 0.05);
    list->setDroppedDown(false);
}

TEST_F(PickComboTest, ArrowKeysStepThroughTheRows) {
    // With no row current, Down goes to row 0 rather than skipping to row 1.
    QTest::keyClick(list->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(list->text(), QStringLiteral("Acme Hardware"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(list->text(), QStringLiteral("Acorn Cafe"));
    QTest::keyClick(list->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(list->ListIndex(), 0);
    // Setting -1 leaves no row current and empties the field too.
    list->setListIndex(-1);
    EXPECT_EQ(list->text(), QString());
}

// A list that picks a typed name: leaving it after typing, stepping or deleting picks the text once
// (the pre-pick notification first); leaving it with the text the program set or a row picked already
// picks nothing, nor does the window losing the activation.
TEST_F(PickComboTest, ATypedNameIsPickedWhenTheListIsLeft) {
    list->setPicksTypedText(true);
    QStringList order;
    QObject::connect(list, &PickCombo::beforePick, [&] { order << "before"; });
    QObject::connect(list, &PickCombo::picked, [&] { order << "picked:" + list->text(); });
    // Moves the focus away, which is when a typed text is picked, and brings it back so that the
    // next step can type again.
    const auto leave = [this] {
        next->setFocus(Qt::TabFocusReason);
        list->setFocus(Qt::TabFocusReason);
    };
    struct Row {
        const char* how;
        std::function<void()> act;
        QStringList picks;
    };
    // The steps run in order on the same combo, and each starts from what the last one left.
    // Setting the text to Acorn Cafe does not move the current row from Baker Supply, row 2, so
    // Down then goes to row 3, "acme west".
    const Row rows[] = {
        {"typed", [this] { QTest::keyClicks(list->lineEdit(), QStringLiteral("ba")); }, {"before", "picked:Baker Supply"}},
        {"nothing typed since", [] {}, {}},
        {"the text set by the program", [this] { list->setText(QStringLiteral("Acorn Cafe")); }, {}},
        {"stepped with the arrow keys", [this] { QTest::keyClick(list->lineEdit(), Qt::Key_Down); }, {"before", "picked:acme west"}},
        {"a name that is in no row", [this] {
             // Selecting everything first makes the typed letters replace the old name instead of
             // adding to it.
             list->lineEdit()->selectAll();
             QTest::keyClicks(list->lineEdit(), QStringLiteral("zz"));
         }, {"before", "picked:zz"}},
        {"a letter deleted", [this] {
             // Drops any selection, so that Backspace takes one letter, "zz" to "z", and not the
             // whole text.
             list->lineEdit()->end(false);
             QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
         }, {"before", "picked:z"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        order.clear();
        row.act();
        leave();
        EXPECT_EQ(order, row.picks);
    }
    // A row picked in the dropped list is picked once, not again when the list is left.
    order.clear();
    list->setDroppedDown(true);
    QTest::keyClick(list->listView(), Qt::Key_Up);  // acme west stays the current row: one up
    QTest::keyClick(list->listView(), Qt::Key_Return);
    // Leaving after a pick from the list must add nothing, so the log below holds a single pair.
    leave();
    EXPECT_EQ(order, (QStringList{"before", "picked:Baker Supply"}));
    // Typed, then another window comes forward (a message box): no pick until the list is left.
    order.clear();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("x"));
    QWidget other;
    other.show();
    other.activateWindow();
    // Without waiting for the other window to become active, the check for no pick could pass
    // before the focus had moved at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(order.isEmpty());
    other.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(order.isEmpty());
    // The typed text still waits for the list to be left.
    leave();
    EXPECT_EQ(order, (QStringList{"before", "picked:x"}));
}

// A button of the window pressed while the focus is still in the list picks the typed name first,
// however it is pressed: its Alt mnemonic, a shortcut key, a click on a button that takes no focus.
TEST_F(PickComboTest, ATypedNameIsPickedBeforeAButtonOrKeyElsewhereActs) {
    list->setPicksTypedText(true);
    QStringList order;
    QObject::connect(list, &PickCombo::picked, [&] { order << "picked:" + list->text(); });
    // The ampersand makes Alt+D press the button.
    auto* mnemonic = new QPushButton(QStringLiteral("&Delete"), &window);
    auto* toolButton = new QToolButton(&window);
    // A click on this button leaves the focus in the combo, so the pick cannot come from an
    // ordinary loss of focus.
    toolButton->setFocusPolicy(Qt::NoFocus);
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &window);
    // The window is already visible, and children added to a visible window stay hidden until
    // shown.
    for (QWidget* w : {static_cast<QWidget*>(mnemonic), static_cast<QWidget*>(toolButton)}) w->show();
    QObject::connect(mnemonic, &QPushButton::clicked, [&] { order << "Delete"; });
    QObject::connect(toolButton, &QToolButton::clicked, [&] { order << "tool"; });
    QObject::connect(shortcut, &QShortcut::activated, [&] { order << "Ctrl+S"; });
    struct Row {
        const char* how;
        std::function<void()> press;
        const char* acted;
    };
    const Row rows[] = {
        {"Alt+D", [this] { QTest::keyClick(list->lineEdit(), Qt::Key_D, Qt::AltModifier); }, "Delete"},
        {"Ctrl+S", [this] { QTest::keyClick(list->lineEdit(), Qt::Key_S, Qt::ControlModifier); }, "Ctrl+S"},
        {"a click on a button that takes no focus", [toolButton] { QTest::mouseClick(toolButton, Qt::LeftButton); }, "tool"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        list->setFocus(Qt::TabFocusReason);
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("ba"));
        // Cleared after the typing, so that the log holds just what the press causes.
        order.clear();
        row.press();
        // A mnemonic presses the button with an animated click, whose clicked signal arrives later
        // from a timer. Hence the wait for both entries before their order is checked.
        EXPECT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }));
        EXPECT_EQ(order, (QStringList{"picked:Baker Supply", QLatin1String(row.acted)}));
        // The shortcut and the tool button must leave the focus in the field; for the Delete
        // button either outcome is accepted.
        EXPECT_TRUE(list->lineEdit()->hasFocus() || row.acted == QLatin1String("Delete"));
        // Nothing typed since: the next press picks nothing.
        list->setFocus(Qt::TabFocusReason);
        order.clear();
        row.press();
        // A pick would be logged ahead of the action, so stopping at the first entry is enough to
        // catch an unwanted one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !order.isEmpty(); }));
        EXPECT_EQ(order, QStringList{QLatin1String(row.acted)});
    }
}

TEST(PickList, AClickOrEnterPicksTheRow) {
    PickList list;
    list.resize(300, 200);
    list.setColumns(2);
    list.setColumnHeaderShow(true);
    list.setColumn(0, QStringLiteral("Site Name"), 30);
    list.setColumn(1, QStringLiteral("Total Receipts"), 16);
    list.addRows({QStringLiteral("A\t10"), QStringLiteral("B\t20")});
    // Inserted at row 0, above the two rows already added: the order is now Store 1, A, B.
    list.AddItem(QStringLiteral("Store 1\t12345"), 0);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy picked(&list, &PickList::picked);
    // The click lands in the second column of row 1. A click in either column picks the whole row,
    // so the first cell read below is A.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.listModel()->index(1, 1)).center());
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.cellText(list.ListIndex(), 0), QStringLiteral("A"));
    list.setFocus();
    // Down moves to row 2 without picking; the count reaches 2 only with Return.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(picked.count(), 2);
    EXPECT_EQ(list.ListIndex(), 2);
}

}  // namespace
}  // namespace vesk::controls
