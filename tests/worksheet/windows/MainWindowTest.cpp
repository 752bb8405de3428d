// The main window, the period window and the year-to-date window under the offscreen platform, on a
// seeded client database: controls and menus under their names, a pick through the pick list, the
// period change, the client check from a menu item, and the year-to-date rows.
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "clients/ClientSave.h"
#include "clients/ScratchWorkbook.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/Paths.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/YtdSummary.h"
#include "worksheet/windows/PickListAdapter.h"
#include "worksheet/windows/WorksheetWindows.h"
#include "worksheet/windows/frmDates.h"
#include "worksheet/windows/frmMain.h"
#include "worksheet/windows/frmYTDSum.h"
#include "dao/Database.h"
#include "support/StagedFiles.h"

using namespace vesk;

namespace {

struct MainWindow : test::DeskFixture, ::testing::Test {
    MainWindow() {
        // The real template when the build has made it.
        const QString built = test::stagedFile("Prog.vts");
        if (QFile::exists(built)) {
            QFile::remove(folder.file("program/Prog.vts"));
            QFile::copy(built, folder.file("program/Prog.vts"));
        }
        window = new frmMain(returns);
        window->show();
    }
    ~MainWindow() override {
        delete window;
        setPickListResolver({});
    }
    // Picks as the user does: types the name and leaves the list.
    void pickInWindow(const QString& name) {
        window->fpCombo1->setText(name);
        window->fpCombo1_LostFocus();
    }
    // Whether the client check dropped the pick list down (at once, or as the window came active);
    // the list is closed again.
    bool droppedDown() {
        for (int i = 0; i < 200 && !window->fpCombo1->isDroppedDown(); ++i) QTest::qWait(10);
        const bool down = window->fpCombo1->isDroppedDown();
        window->fpCombo1->setDroppedDown(false);
        return down;
    }
    frmMain* window;
};

TEST_F(MainWindow, ControlsAndMenusUnderTheirNames) {
    EXPECT_EQ(window->windowTitle(), "VESK TAX - IL    by RORUREZ Software Solutions -         Main Screen");
    for (const char* name : {"buttNew", "buttSave", "buttPrintArchivedRet", "butt_eFileThisNow", "buttST1X",
                             "fpCombo1", "F1Book1", "Label2", "Label3", "Label23", "StatusBar1"})
        EXPECT_NE(window->findChild<QWidget*>(name), nullptr) << name;
    for (const char* name : {"mnuFileNew", "mnuFileExit", "mnuEFileNow", "mnuDatesLiabilityPeriod", "mnuST1X",
                             "mnuSpecialsST8TireTax", "mnuHistoryArchived", "mnuHelpAbout"})
        EXPECT_NE(window->menuItem(name), nullptr) << name;
    EXPECT_EQ(window->menuItem("mnuFilePrintReturn")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(window->buttST8->toolTip(), "ST-8 (Tire tax)");
    EXPECT_EQ(window->fpCombo1->ListCount(), 2);
    EXPECT_EQ(window->fpCombo1->List(1), "Acme\t12345678\tMo\t");
}

TEST_F(MainWindow, ItStartsOnTheReturnTemplate) {
    // Until a client is picked, the workbook is the template: its captions in columns A to H, the
    // shown area, no changes.
    book::Workbook templ;
    ASSERT_TRUE(templ.read(folder.file("program/Prog.vts")));
    book::Workbook& wb = *window->F1Book1->workbook();
    int captions = 0;
    for (int row = 1; row <= 54; ++row) {
        for (int col = 1; col <= 8; ++col) {
            EXPECT_EQ(wb.text(row, col), templ.text(row, col)) << "row " << row << ", column " << col;
            if (!templ.text(row, col).isEmpty()) ++captions;
        }
    }
    EXPECT_GT(captions, 50);
    EXPECT_EQ(window->F1Book1->shownArea(), (book::ShownArea{1, 1, 54, 8}));
    EXPECT_FALSE(wb.modified());
    EXPECT_FALSE(clientIsPicked());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(MainWindow, APickLoadsTheReturnIntoTheWorkbook) {
    pickInWindow("Acme");
    book::Workbook& wb = *window->F1Book1->workbook();
    EXPECT_EQ(&wb, &returns.main().book());  // the window shows the program's main return
    EXPECT_EQ(cellText(wb, ClientHeaderCells::ClientName), "Acme");
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "JUN 2021");
    EXPECT_EQ(cellText(wb, YtdSummaryRow::kPeriod), "JUN 2021");
    EXPECT_EQ(window->F1Book1->shownArea(), (book::ShownArea{1, 1, 54, 8}));
    EXPECT_FALSE(wb.modified());
    EXPECT_TRUE(clientIsPicked());
    EXPECT_EQ(window->fpCombo1->text(), "");
    EXPECT_EQ(cellText(wb, MethodFlagCell), "D");  // the template's method flag for "XRDR.X"
    EXPECT_TRUE(host.shownNames().isEmpty());
}

TEST_F(MainWindow, APickBringsThePickedClientsRowUpToDateInItsPlace) {
    ASSERT_EQ(window->fpCombo1->ListCount(), 2);
    // Another workstation adds a client and records a period for another.
    auto other = dao::Database::open(db->path(), dao::Access::ReadWrite, 0);
    test::addClient(*other, test::sampleClient("Acorn Cafe", {{"IBTNo", "2222-3333"}, {"MoQtrYrPayer", "Qtr"}}));
    other->execute("UPDATE Client SET DateOfCurrentRet = 'MAY 2021' WHERE ClientName = 'Acme'");
    pickInWindow("acorn cafe");
    EXPECT_EQ(window->fpCombo1->text(), "");
    ASSERT_EQ(window->fpCombo1->ListCount(), 3);
    EXPECT_EQ(window->fpCombo1->List(0), "A/B Foods, Inc.\t12345678\tQtr\t");
    EXPECT_EQ(window->fpCombo1->List(1), "Acme\t12345678\tMo\t") << "only the picked client's row is read again";
    EXPECT_EQ(window->fpCombo1->List(2), "Acorn Cafe\t2222-3333\tQtr\t");
    pickInWindow("Acme");
    EXPECT_EQ(window->fpCombo1->List(1), "Acme\t12345678\tMo\tMAY 2021");
    EXPECT_EQ(window->fpCombo1->ListCount(), 3);
}

TEST_F(MainWindow, ThePickListHoldsEveryClientAsStored) {
    // Another workstation stores names beyond ASCII, a client without number, filing or period, and
    // enough clients that the list is read in several chunks.
    auto other = dao::Database::open(db->path(), dao::Access::ReadWrite, 0);
    {
        dao::Transaction t(*other);
        test::addClient(*other, test::sampleClient(QStringLiteral("\u00c9mile's Bakery"), {{"IBTNo", "5555-6666"}}));
        test::addClient(*other, test::sampleClient(QStringLiteral("Z\u00fcrich Imports"), {{"DateOfCurrentRet", "MAY 2021"}}));
        test::addClient(*other, test::sampleClient("Nulls Ltd", {{"IBTNo", QVariant()}, {"MoQtrYrPayer", QVariant()},
                                                                 {"DateOfCurrentRet", QVariant()}}));
        for (int i = 1; i <= 2500; ++i)
            test::addClient(*other, test::sampleClient(QStringLiteral("Client %1").arg(i, 4, 10, QLatin1Char('0'))));
        t.commit();
    }
    // Filled again, as the client setup window and Get Ack's fill it.
    PickComboClients clients(window->fpCombo1);
    FillClientPickList(clients);
    controls::PickCombo& list = *window->fpCombo1;
    ASSERT_EQ(list.ListCount(), 2505);
    // Name order, letters compared without regard to case as the database compares them: the
    // accented capital after every ASCII letter.
    EXPECT_EQ(list.List(0), "A/B Foods, Inc.\t12345678\tQtr\t");
    EXPECT_EQ(list.List(1), "Acme\t12345678\tMo\t");
    EXPECT_EQ(list.List(2), "Client 0001\t12345678\tMo\t");
    EXPECT_EQ(list.List(1001), "Client 1000\t12345678\tMo\t");
    EXPECT_EQ(list.List(1002), "Client 1001\t12345678\tMo\t");
    EXPECT_EQ(list.List(2501), "Client 2500\t12345678\tMo\t");
    EXPECT_EQ(list.List(2502), "Nulls Ltd\t\t\t");
    EXPECT_EQ(list.List(2503), QStringLiteral("Z\u00fcrich Imports\t12345678\tMo\tMAY 2021"));
    EXPECT_EQ(list.List(2504), QStringLiteral("\u00c9mile's Bakery\t5555-6666\tMo\t"));
    EXPECT_EQ(list.cellText(2503, 0), QStringLiteral("Z\u00fcrich Imports"));
    EXPECT_EQ(list.cellText(2502, 1), "");
    // The typed search: ASCII directly, other letters with their case folded too.
    EXPECT_EQ(list.search("client 2"), 2001);
    EXPECT_EQ(list.search("NULLS"), 2502);
    EXPECT_EQ(list.search(QStringLiteral("z\u00dcr")), 2503);
    EXPECT_EQ(list.search(QStringLiteral("\u00e9mile")), 2504);
    EXPECT_EQ(list.search("Client 0"), 2);
    EXPECT_EQ(list.search("Client 3"), -1);
    // A client picked is read again alone and stays in its place.
    other->execute("UPDATE Client SET DateOfCurrentRet = 'JUN 2021' WHERE ClientName = ?", {QStringLiteral("\u00c9mile's Bakery")});
    pickInWindow(QStringLiteral("\u00c9mile's Bakery"));
    ASSERT_EQ(list.ListCount(), 2505);
    EXPECT_EQ(list.List(2504), QStringLiteral("\u00c9mile's Bakery\t5555-6666\tMo\tJUN 2021"));
    EXPECT_EQ(list.List(2503), QStringLiteral("Z\u00fcrich Imports\t12345678\tMo\tMAY 2021"));
}

TEST_F(MainWindow, AMenuItemPressesItsButtonWithTheClientCheck) {
    boxes.answer(vbOK);
    window->menuItem("mnuFilePrintReturn")->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "No Current Client/Return");
    EXPECT_TRUE(droppedDown());
}

TEST_F(MainWindow, ThePeriodWindowWritesTheMainWorkbook) {
    pickInWindow("Acme");
    gbl().gblReturnForm = window;
    frmDates dates(returns, window);
    EXPECT_TRUE(dates.yearButtons[0]->value());
    EXPECT_TRUE(dates.periodButtons[0]->value());
    dates.yearButtons[2]->setValue(true);    // 2019
    dates.periodButtons[15]->setValue(true); // 4th Qtr
    dates.ChooseLiabilityPeriod_Click();
    book::Workbook& wb = *window->F1Book1->workbook();
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "OCT 1 - DEC 31, 2019");
    EXPECT_EQ(cellText(wb, PeriodCells::kDueDate), "JAN 20, 2020");
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 2019.2);
    EXPECT_TRUE(returnHasChanges(returns.main()));

    frmDates cancelled(returns, window);
    cancelled.periodButtons[5]->setValue(true);
    cancelled.Command4_Click();
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "OCT 1 - DEC 31, 2019");
}

TEST_F(MainWindow, TheYearToDateWindowShowsAndSavesAClientsRows) {
    book::Workbook printed;
    putText(printed, YtdSummaryRow::kPeriod, "MAY 2021");
    putNumber(printed, YtdSummaryRow::kTotReceipts, 1500);
    UpdateYtdSummary(*db, "Acme", printed);

    frmYTDSum ytd(window);
    EXPECT_EQ(ytd.fpCombo1->ListCount(), 2);
    ytd.fpCombo1->setText("Acme");
    ytd.ShowYTDSummary();
    book::Workbook& grid = *ytd.F1Book1->workbook();
    EXPECT_EQ(grid.text(4, 1), "MAY 2021");
    grid.setText(5, 1, "JUN 2021");
    grid.setNumber(5, 2, 500);
    grid.recalc();
    EXPECT_DOUBLE_EQ(grid.number(16, 2), 2000);
    ytd.SaveYTDSummary();
    ASSERT_EQ(readYtdRows(*db, "Acme").size(), 2u);

    boxes.answer(vbOK);
    ytd.fpCombo1->setText("A/B Foods, Inc.");
    ytd.ShowYTDSummary();
    EXPECT_EQ(boxes.texts(), QStringList{"There is no YTD Summary for this client."});
    EXPECT_EQ(grid.text(4, 1), "");

    // Acme's rows that cannot be read (another program holds the database): told, and no client is the
    // window's, so that Save Changes cannot store the empty grid as Acme's rows.
    db->setBusyTimeout(0);  // the lock is not let go: no need to wait for it
    auto other = dao::Database::open(db->path());
    ASSERT_TRUE(other);
    other->execute("BEGIN EXCLUSIVE");
    boxes.answer(vbOK);
    ytd.fpCombo1->setText("Acme");
    ytd.ShowYTDSummary();
    other->execute("COMMIT");
    EXPECT_TRUE(boxes.texts().last().startsWith("The year-to-date summary could not be read.")) << boxes.texts().last().toStdString();
    EXPECT_EQ(grid.text(4, 1), "");
    ytd.SaveYTDSummary();
    EXPECT_EQ(readYtdRows(*db, "Acme").size(), 2u) << "the rows not shown were saved over";
    EXPECT_EQ(boxes.pending(), 0);
}

}  // namespace

namespace {

struct MainWindowKeys : MainWindow {
    void SetUp() override {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
};

TEST_F(MainWindowKeys, TypingANameAndTabbingOutLoadsTheClient) {
    window->fpCombo1->lineEdit()->setFocus();
    QTest::keyClicks(window->fpCombo1->lineEdit(), "ac");
    QTest::keyClick(window->fpCombo1->lineEdit(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(cellText(*window->F1Book1->workbook(), ClientHeaderCells::ClientName), "Acme");
    EXPECT_TRUE(window->F1Book1->hasFocus());
    EXPECT_EQ(window->F1Book1->workbook()->activeCell(), (book::CellRef{9, 4}));
}

TEST_F(MainWindowKeys, TheActiveCellIsKeptAcrossFocusChangesAfterACommand) {
    pickInWindow("Acme");
    window->F1Book1->setFocus();
    QApplication::processEvents();
    window->menuItem("mnuSpecialsFood")->trigger();  // a command ends the just-loaded state
    window->F1Book1->workbook()->setActiveCell(12, 4);
    window->buttNew->setFocus();
    QApplication::processEvents();
    window->F1Book1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->F1Book1->workbook()->activeCell(), (book::CellRef{12, 4}));
}

TEST_F(MainWindowKeys, ExitWithUnsavedChangesAsksAndCancelKeepsTheWindow) {
    pickInWindow("Acme");
    window->F1Book1->workbook()->setNumber(9, 4, 10);
    boxes.answer(vbCancel);
    window->menuItem("mnuFileExit")->trigger();
    EXPECT_TRUE(window->isVisible());
    boxes.answer(vbYes);
    QPointer<frmMain> guard(window);
    window->menuItem("mnuFileExit")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));
    if (!guard) window = nullptr;  // closed and deleted
}

}  // namespace

namespace {

TEST_F(MainWindow, TheStartUpHookLimitsTheShownAreaAndChainsTheEarlierOne) {
    bool earlier = false;
    startupHooks().mainWindowShown = [&] { earlier = true; };
    installWorksheetHooks();
    window->setShownArea(book::RangeRef{1, 1, 600, 100});
    startupHooks().mainWindowShown();
    EXPECT_TRUE(earlier);
    EXPECT_EQ(window->F1Book1->shownArea(), (book::ShownArea{1, 1, 54, 8}));
    startupHooks() = StartupHooks();
    worksheetHooks() = WorksheetHooks();
}

TEST_F(MainWindow, TheHiddenScratchWindowShowsTheScratchWorkbook) {
    frmProgVar scratch;
    ASSERT_NE(clients::scratchWorkbook(), nullptr);
    EXPECT_EQ(scratch.F1Book1->workbook(), clients::scratchWorkbook());
    EXPECT_EQ(clients::scratchWorkbook()->text(5, 1), "Name");
    clients::UnloadProgVarScratchWorkbook();  // a reload replaces the workbook: the window lets it go
    EXPECT_NE(scratch.F1Book1->workbook(), nullptr);
    scratch.F1Book1->repaint();
}

}  // namespace

namespace {

TEST_F(MainWindow, NineteenButtonsCheckForAClientTheOthersDoNot) {
    const QList<QPushButton*> checked = {
        window->buttSave, window->buttPrintPreview, window->buttPrint, window->buttTransmittal,
        window->buttOnTimeOrLate, window->buttDates, window->buttFood, window->buttGas, window->buttScripts,
        window->buttServicePerson, window->buttHR, window->ButtBusDist, window->buttPrepaid, window->buttST14,
        window->buttST4, window->buttST8, window->buttE911, window->butt_eFileThisNow, window->buttVoucherPrint};
    for (QPushButton* b : checked) {
        SCOPED_TRACE(b->objectName().toStdString());
        boxes.answer(vbOK);
        const qsizetype before = boxes.shown().size();
        b->click();
        ASSERT_EQ(boxes.shown().size(), before + 1);
        EXPECT_EQ(boxes.shown().last().title, "No Current Client/Return");
        EXPECT_TRUE(droppedDown());
    }
    EXPECT_TRUE(host.shownNames().isEmpty());

    // Without the check: windows open, dialogs are offered, nothing asks for a client.
    for (int i = 0; i < 4; ++i) dialogs.answer("");
    for (QPushButton* b : {window->buttNew, window->buttOpen, window->buttClientSetup, window->buttSettings,
                           window->buttYTD, window->buttPrintArchivedRet, window->buttViewPending,
                           window->buttReprintCFM, window->buttST1X})
        b->click();
    EXPECT_EQ(host.shownNames(), (QStringList{"frmNewOrEdit", "frmSettings", "frmYTDSum", "frmST1X"}));
    EXPECT_EQ(dialogs.requests().size(), 4);
    EXPECT_FALSE(window->fpCombo1->isDroppedDown());
    for (const MessageBoxRequest& r : boxes.shown()) EXPECT_EQ(r.title, "No Current Client/Return");
}

}  // namespace
