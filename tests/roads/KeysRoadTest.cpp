// The keys and the focus as a preparer meets them on a desktop: a figure still open in a cell is saved by
// every way of saving; an Alt+letter that is no shortcut types
// nothing (typed on the X server's keyboard), option buttons select on the arrow keys, the sheet keeps its view when it gets the focus back, a site
// or client picked leaves the focus on the first figure, and a whole-unit box says what it takes of a
// point typed or a figure pasted. After each row the road checks what is stored and where the focus is.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "book/view/BookView.h"
#include "controls/CheckBox.h"
#include "controls/NumberEdit.h"
#include "controls/PickCombo.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"

namespace vesk::test {
namespace {

class KeysRoad : public RoadTest {
protected:
    static book::BookView* sheetOf(QWidget* window) { return child<book::BookView>(window, QStringLiteral("F1Book1")); }
    // Types Alt+each of `letters` on the X server's keyboard into `field` (the focus is there), then a
    // plain "7" to know they all arrived; true when only the "7" went in (which is taken out again).
    static bool altLettersTypeNothing(QLineEdit* field, const char* letters) {
        const QString before = field->text();
        const int at = field->cursorPosition();
        for (const char* c = letters; *c; ++c) altKey(*c);
        xType(QStringLiteral("7"));
        EXPECT_TRUE(waitFor([field] { return field->text().contains(QLatin1Char('7')); })) << field->text().toStdString();
        const QString seen = field->text();
        key(Qt::Key_Backspace);
        EXPECT_EQ(seen, before.left(at) + QLatin1Char('7') + before.mid(at));
        return seen == before.left(at) + QLatin1Char('7') + before.mid(at);
    }
    // A monthly filer with two sites in two locations.
    const NewClient lake{.name = QStringLiteral("Lakeside Stores"),
                         .ibt = QStringLiteral("55556666"),
                         .phone = QStringLiteral("3125550142"),
                         .address = {QStringLiteral("LAKESIDE STORES INC"), QStringLiteral("1 LAKE ST"),
                                     QStringLiteral("CHICAGO IL 60601")},
                         .sites = {{QStringLiteral("Avenue Store"),
                                    {QStringLiteral("AVENUE STORE"), QStringLiteral("1 AVENUE RD"), QStringLiteral("CHICAGO IL 60610")},
                                    QStringLiteral("CHICAGO")},
                                   {QStringLiteral("Bridge Depot"),
                                    {QStringLiteral("BRIDGE DEPOT"), QStringLiteral("2 RIVER RD"), QStringLiteral("TAMMS IL 62988")},
                                    QStringLiteral("TAMMS")}}};
};

// The Settings window: Alt+Z and Alt+Q in the preparer's name type nothing and nothing of them is
// saved; the arrow keys select the option buttons they move to.
TEST_F(KeysRoad, SettingsTakeNoAltLettersAndArrowsChooseOptions) {
    enterEFileSettings();
    QString named;
    bool pclByArrow = false;
    onWindow(QStringLiteral("frmSettings"), [&](QWidget* w) {
        // The name typed anew on the X server's keyboard, with Alt+Z and Alt+Q amid it.
        auto* name = child<QLineEdit>(w, QStringLiteral("ctl_eFilePreparerName"));
        click(name);
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        xType(QStringLiteral("pat"));
        altKey('z');
        altKey('q');
        xType(QStringLiteral(" preparer"));
        waitFor([name] { return name->text().contains(QLatin1String("preparer")); });
        named = name->text().remove(QLatin1Char('_')).trimmed();  // the mask shows its empty places while it is edited
        // PDF is chosen: the arrow up moves to PCL and chooses it, the arrow down back to PDF.
        click(button(w, QStringLiteral("PDF Printing")));
        key(Qt::Key_Up);
        pclByArrow = button(w, QStringLiteral("PCL Printing"))->isChecked();
        key(Qt::Key_Down);
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttSettings")));
    ASSERT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }));
    EXPECT_EQ(named, "pat preparer");
    EXPECT_EQ(GetSetting(QStringLiteral("eFilePreparerName")).trimmed(), "pat preparer");
    EXPECT_TRUE(pclByArrow) << "the arrow key moved the focus without choosing PCL";
}

// An option button that has the focus without being chosen (Tab stops on each button of a group) takes
// the arrow keys as the desktop does: the button moved to is chosen (client setup's filing frequency).
TEST_F(KeysRoad, AnArrowKeyChoosesTheOptionItMovesTo) {
    bool annually = false, quarterly = false;
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Client(s)"))); });
    onWindow(QStringLiteral("frmClientSetup"), [&](QWidget* w) {
        QAbstractButton* quarter = button(w, QStringLiteral("Quarterly"));
        QAbstractButton* year = button(w, QStringLiteral("Annually"));
        ASSERT_FALSE(quarter->isChecked() || year->isChecked());
        quarter->setFocus(Qt::TabFocusReason);  // as Tab brings it there
        ASSERT_TRUE(waitFor([quarter] { return quarter->hasFocus(); }));
        key(Qt::Key_Down);
        annually = year->isChecked() && year->hasFocus();
        key(Qt::Key_Up);
        quarterly = quarter->isChecked() && !year->isChecked();
        leave(w, Door::Click, button(w, QStringLiteral("Cancel / Close")));
    });
    click(child(main, QStringLiteral("buttClientSetup")));
    ASSERT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }));
    EXPECT_TRUE(annually);
    EXPECT_TRUE(quarterly);
}

// The main window: an Alt+letter types nothing into the pick list or the sheet's cell editor.
TEST_F(KeysRoad, TheMainWindowsListAndCellsTakeNoAltLetters) {
    setUpClient(acme);
    auto* list = child<controls::PickCombo>(main, QStringLiteral("fpCombo1"));
    click(list->lineEdit());
    EXPECT_TRUE(altLettersTypeNothing(list->lineEdit(), "q"));
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return state().onScreen.startsWith(QLatin1String("Acme Foods|")); }));
    book::BookView* sheet = sheetOf(main);

    // The cell's editor: "12", Alt+Q, "3" make 123.
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, sheet->cellRect(TotReceipts.row, TotReceipts.col).center());
    ASSERT_TRUE(waitFor([sheet] {
        return sheet->hasFocus() && sheet->workbook()->activeCell().row == TotReceipts.row;
    }));
    type(QStringLiteral("12"));
    auto* editor = sheet->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    altKey('q');
    xType(QStringLiteral("3"));
    EXPECT_TRUE(waitFor([editor] { return editor->text().endsWith(QLatin1Char('3')); }));
    EXPECT_EQ(editor->text(), "123");
    key(Qt::Key_Return);
    EXPECT_EQ(sheet->workbook()->number(TotReceipts.row, TotReceipts.col), 123);
}

// A figure typed into a cell of the main window's return, its entry still open, is in the return the
// command then saves, however the command is given: the task button "S" (it takes no focus on a click),
// Ctrl+S, File > Save. The saved return read back holds each figure; the sheet has the focus again.
TEST_F(KeysRoad, AFigureStillOpenInACellIsSavedByEveryWayOfSaving) {
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return state().onScreen.startsWith(QLatin1String("Acme Foods|")); }));
    book::BookView* sheet = sheetOf(main);
    struct Row {
        const char* how;
        const char* figure;
        std::function<void()> save;
    };
    const Row rows[] = {
        {"the task button S", "1111", [this] { click(child(main, QStringLiteral("buttSave"))); }},
        {"Ctrl+S", "2222", [] { key(Qt::Key_S, Qt::ControlModifier); }},
        {"File > Save", "3333", [this] { chooseMenu(QStringLiteral("File"), QStringLiteral("Save")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, sheet->cellRect(TotReceipts.row, TotReceipts.col).center());
        ASSERT_TRUE(waitFor([sheet] {
            return sheet->hasFocus() && sheet->workbook()->activeCell().row == TotReceipts.row &&
                   sheet->workbook()->activeCell().col == TotReceipts.col;
        }));
        type(QLatin1String(row.figure));
        ASSERT_TRUE(sheet->isEditing());
        answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
        row.save();
        EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
        book::Workbook saved;
        ASSERT_TRUE(saved.read(fixedPaths().defaultDataFolder + QStringLiteral("Acme Foods.CU")));
        EXPECT_EQ(cellNumber(saved, TotReceipts), QString::fromLatin1(row.figure).toDouble());
        EXPECT_FALSE(sheet->isEditing());
    }
}

// The main window's sheet keeps its view when it gets the focus back after a message (D45 stays in
// sight); a whole-dollar box takes a pasted "1,234.50" as 1,234 and says so; the whole-percent box
// speaks of a percent.
TEST_F(KeysRoad, TheSheetKeepsItsViewAndWholeUnitBoxesSayWhatTheyTake) {
    setUpClient(acme);
    pickClient(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return state().onScreen.startsWith(QLatin1String("Acme Foods|")); }));
    book::BookView* sheet = sheetOf(main);

    // Down the sheet to D45, a negative amount, the message's OK: the view stays where it was.
    const Cell d45 = a1("D45");
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, sheet->cellRect(TotReceipts.row, TotReceipts.col).center());
    ASSERT_TRUE(waitFor([sheet] { return sheet->hasFocus(); }));
    for (int i = 0; i < 60 && sheet->workbook()->activeCell().row < d45.row; ++i) key(Qt::Key_Down);
    ASSERT_EQ(sheet->workbook()->activeCell().row, d45.row);
    ASSERT_GT(sheet->topRow(), 1) << "the sheet did not scroll to D45";
    const int top = sheet->topRow();
    answer(QStringLiteral("Negative Amount"), QStringLiteral("OK"));
    type(QStringLiteral("-5"));
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    EXPECT_TRUE(waitFor([sheet] { return sheet->hasFocus(); }));
    // (Enter moved the active cell a row down, which may scroll the view by that row.)
    EXPECT_GE(sheet->topRow(), top) << "the view went back up";
    EXPECT_FALSE(sheet->cellRect(d45.row, d45.col).isEmpty()) << "D45 is out of sight";

    // A whole-dollar box: a pasted "1,234.50" is taken as 1,234, and the box says so.
    double st14 = -1;
    onWindow(QStringLiteral("frmST14"), [&](QWidget* w) {
        auto* amount = child<controls::NumberEdit>(w, QStringLiteral("ctlST14Amt"));
        click(amount);
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
        QGuiApplication::clipboard()->setText(QStringLiteral("1,234.50"));
        answer(QStringLiteral("Whole Dollars Only"), QStringLiteral("OK"));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        st14 = amount->value();
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttST14")));
    EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }));
    EXPECT_EQ(st14, 1234);

    // The whole-percent box of the prescriptions' cost.
    onWindow(QStringLiteral("frmPrescripts"), [&](QWidget* w) {
        click(button(w, QStringLiteral("Percent Cost")));
        click(child(w, QStringLiteral("ctlPercentCost")));
        answer(QStringLiteral("Whole Percent Only"), QStringLiteral("OK"));
        type(QStringLiteral("."));
        EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        leave(w, Door::Esc);
    });
    chooseMenu(QStringLiteral("Specials"), QStringLiteral("Prescriptions..."));
    EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }));
}

// A client or site picked leaves the focus on the first figure: the ST-2 home window after the client's
// pick in the main window, the site window after a site picked in its list (a click in the dropped list,
// a typed name and Tab); 60000 typed then goes into the site's receipts, no schedule window opens. The
// site's sheet keeps its active cell when it gets the focus back after a message.
TEST_F(KeysRoad, APickLeavesTheFocusOnTheFirstFigure) {
    setUpClient(lake);
    QString homeFocus;
    QStringList siteFocus;
    double avenue = -1;
    int siteRowAfterMessage = 0;
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        waitFor([home] { return home->isActiveWindow(); });
        waitFor([] { return focusedControl() == QLatin1String("frmST2_Home.F1Book1"); }, 5000);
        homeFocus = focusedControl();
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) {
            pickFromList(w, QStringLiteral("Avenue Store"));
            waitFor([] { return focusedControl() == QLatin1String("frmST2_Calc_Site.F1Book1"); }, 5000);
            siteFocus << focusedControl();
            type(QStringLiteral("60000"));
            key(Qt::Key_Return);
            avenue = sheetOf(w)->workbook()->number(TotReceipts.row, TotReceipts.col);
            // Down to D45, a negative amount, the message's OK: the active cell stays down there.
            book::BookView* sheet = sheetOf(w);
            for (int i = 0; i < 60 && sheet->workbook()->activeCell().row < 45; ++i) key(Qt::Key_Down);
            answer(QStringLiteral("Negative Amount"), QStringLiteral("OK"));
            type(QStringLiteral("-5"));
            key(Qt::Key_Return);
            waitFor([this] { return answersLeft() == 0; });
            waitFor([sheet] { return sheet->hasFocus(); });
            siteRowAfterMessage = sheet->workbook()->activeCell().row;
            answer(QStringLiteral("Changes for site you were working on were not saved"), QStringLiteral("No"));
            typeInList(w, QStringLiteral("Bri"));
            key(Qt::Key_Tab);
            waitFor([] { return focusedControl() == QLatin1String("frmST2_Calc_Site.F1Book1"); }, 5000);
            siteFocus << focusedControl();
            click(button(w, QStringLiteral("Done Calculating Sites")));
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        click(button(home, QStringLiteral("Done with Return")));
    });
    pickClient(QStringLiteral("Lake"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(homeFocus, "frmST2_Home.F1Book1");
    EXPECT_EQ(siteFocus, (QStringList{"frmST2_Calc_Site.F1Book1", "frmST2_Calc_Site.F1Book1"}));
    EXPECT_EQ(avenue, 60000);
    EXPECT_GE(siteRowAfterMessage, 45) << "the active cell went back up when the sheet got the focus back";
    EXPECT_FALSE(boxesSeen().join(QLatin1Char(' ')).contains(QLatin1String("Food")));
}

}  // namespace
}  // namespace vesk::test
