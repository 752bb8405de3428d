// The ST-8, ST-14, E911, business district and debit-with-return windows under the offscreen
// platform, on the staged template and a copy of the staged empty client database.
#include <QApplication>
#include <QTest>

#include "../ScheduleBench.h"
#include "platform/MsgBox.h"
#include "schedules/frmE911.h"
#include "schedules/frmST14.h"
#include "schedules/frmST8.h"
#include "schedules/windows/frmBusDist.h"
#include "schedules/windows/frmDebitWithReturn.h"
#include "schedules/windows/frmE911.h"
#include "schedules/windows/frmST14.h"
#include "schedules/windows/frmST8.h"

namespace vesk::test {
namespace {

using namespace schedules;

using CompanionWindowsTest = ScheduleBench;

// Drives five companion windows as a user would and checks what reaches the cells, the client or
// site record and the globals. A test loads a client or a site, stages globals and cells, and only
// then builds the window, because the controls are filled during construction. Clicks and typed
// values follow, and the window's result and stored values are compared. mainShown counts returns
// to the main window, which some windows make for a single client but not for a site.
TEST_F(CompanionWindowsTest, ST8OptionsSwitchTheDeductionBox) {
    loadClient("Acme", {{"ST8Default", 2}});
    gbl().gblST8Default = 2;
    putNumber(main.book, ST8Block::kTiresSold, 120);
    putNumber(main.book, ST8Block::kST1Deduction, 75);
    frmST8 w{returns};
    EXPECT_EQ(w.windowTitle(), "ST-8 Tire User Fee Entry");
    EXPECT_TRUE(w.ctlEnterDeduct->value());
    EXPECT_TRUE(w.ctlDed->isEnabled());
    EXPECT_EQ(w.ctlDed->value(), 75);
    EXPECT_EQ(w.ctlTiresSold->text(), " 120");
    EXPECT_TRUE(w.ctlCreditMemo->isEnabled());

    // Choosing the whole quarter disables the deduction box and zeroes it, so the 75 loaded
    // earlier cannot be saved.
    w.ctlAll3Mo->setValue(true);
    EXPECT_FALSE(w.ctlDed->isEnabled());
    EXPECT_EQ(w.ctlDed->value(), 0);
    w.ctlEnterDeduct->setValue(true);
    EXPECT_TRUE(w.ctlDed->isEnabled());
    w.ctlDed->setValue(30);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(cellNumber(main.book, ST8Block::kST1Deduction), 30);
    // 2 stands for an entered deduction; the whole-quarter option is kept as 1.
    EXPECT_EQ(clientField("Acme", "ST8Default").toInt(), 2);
    EXPECT_EQ(mainShown, 1);
}

TEST_F(CompanionWindowsTest, ST8CancelledEarlierOpensOnTheWholeQuarter) {
    loadClient("Acme", {{"ST8Default", 0}});
    putNumber(main.book, ST8Block::kTiresSold, 120);
    frmST8 w{returns};
    EXPECT_TRUE(w.ctlAll3Mo->value());
    EXPECT_FALSE(w.ctlDed->isEnabled());
    // The cell still holds 120, but a form cancelled earlier opens with an empty count. Accepting
    // the window then writes that 0 over the cell.
    EXPECT_EQ(w.ctlTiresSold->text(), " 0");
    EXPECT_EQ(w.ctlCancelST8->value(), 0);
    w.OK->click();
    EXPECT_EQ(gbl().gblST8Default, 1);
    EXPECT_EQ(cellNumber(main.book, ST8Block::kTiresSold), 0);
}

TEST_F(CompanionWindowsTest, ST8SiteCreditBoxIsDisabledAndTheMainWindowStays) {
    loadSite("Joe's", "North", {{"ST8Default", 1}});
    gbl().gblST8Default = 1;
    putNumber(site, ST8Block::kCredit, 44);
    frmST8 w{returns};
    EXPECT_FALSE(w.ctlCreditMemo->isEnabled());
    // The box is disabled on a site yet still shows the stored credit, and cancelling clears the
    // cell behind it.
    EXPECT_EQ(w.ctlCreditMemo->value(), 44);
    w.ctlCancelST8->setValue(1);
    w.OK->click();
    EXPECT_EQ(cellNumber(site, ST8Block::kCredit), 0);
    EXPECT_EQ(siteField("North", "ST8Default").toInt(), 0);
    EXPECT_EQ(mainShown, 0);
}

TEST_F(CompanionWindowsTest, ST14KindFollowsTheOption) {
    loadSite("Joe's", "North", {{"ST14Default", 1}});
    gbl().gblST14Default = 1;
    putNumber(site, st14cells::O32, 5150);
    frmST14 w{returns};
    EXPECT_TRUE(w.ctlTaxIncl->value());
    EXPECT_EQ(w.ctlST14Amt->value(), 5150);
    // Changing the kind moves the amount: 5150 leaves O32 for N32, and the stored default goes
    // from 1 to 2.
    w.ctlSalesOnly->setValue(true);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(cellNumber(site, st14cells::N32), 5150);
    EXPECT_EQ(cellNumber(site, st14cells::O32), 0);
    // The switch goes into the home workbook, while the amounts stay in the site's own.
    EXPECT_EQ(cellNumber(home, st14cells::N31), 1);
    EXPECT_EQ(siteField("North", "ST14Default").toInt(), 2);
}

TEST_F(CompanionWindowsTest, E911ShowsTheLocationsRateAndCancels) {
    // Must run before the window is built, which shows the rate from a cell these values fill.
    setTaxYearValues();  // the start-up's E911 rates
    loadClient("Acme");
    putText(main.book, ClientHeaderCells::LocCode, "016-0001-1");
    frmE911 w{returns};
    EXPECT_EQ(w.ctlRate->text(), cellText(main.book, E911Block::kChicagoRate));
    EXPECT_FALSE(w.ctlCancelE911->value());
    w.ctlE911Sales->setValue(900);
    w.ctlCancelE911->setValue(true);
    w.OK->click();
    EXPECT_EQ(cellText(main.book, E911Block::kReceipts), "0");
    // Cancelling drops the 900 typed above but leaves the rate in its cell.
    EXPECT_EQ(cellText(main.book, E911Block::kChicagoRate), "0.07");
    EXPECT_EQ(clientField("Acme", "E911Flag").toString(), "0");
}

TEST_F(CompanionWindowsTest, BusDistLoadedRateTakesTheFocusOnOk) {
    loadSite("Joe's", "North", {{"STFlag2", 25}});
    gbl().gblBusDistRate = "25";
    frmBusDist w{returns};
    // The stored rate is in hundredths, so 25 shows as 0.25 and is saved as 25 again.
    EXPECT_EQ(w.ctlRate->value(), 0.25);
    EXPECT_EQ(w.Label3->font().underline(), true);
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus moves only while events are processed, so the check polls for up to two seconds
    // instead of reading it once.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.OK), 2000);
    w.OK->click();
    EXPECT_EQ(cellNumber(site, Cell{468, 14}), 0.25);
    EXPECT_EQ(siteField("North", "STFlag2").toDouble(), 25.0);
}

TEST_F(CompanionWindowsTest, BusDistLinkOpensTheRateFinder) {
    loadClient("Acme");
    // Records the address instead of opening it, so it has to exist before the click.
    RecordingShell shell;
    frmBusDist w{returns};
    QTest::mouseClick(w.Label3, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_TRUE(shell.opened[0].endsWith("/app/trii/"));
    EXPECT_EQ(w.Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The preparer is told which browser starts.
    EXPECT_EQ(w.Label1->text(), "Launching firefox");
}

TEST_F(CompanionWindowsTest, DebitShowsTheFiledFormsAndWritesOnOk) {
    loadClient("Acme");
    Globals& g = gbl();
    g.gblDueDateText = "JUL 20, 2021";
    g.gblPeriodCode = "0621";
    g.gblST14Default = 2;
    putNumber(main.book, debitcells::H47, 1234);
    putNumber(main.book, debitcells::S40, 30);
    frmDebitWithReturn w{returns};
    EXPECT_EQ(w.ctlSettlementDate->text(), "07/20/2021");
    EXPECT_EQ(w.ctlDebitWith_eFile->text(), "$1,234");
    // isHidden is used because the window is never shown, which would make isVisible false for
    // every control.
    EXPECT_TRUE(w.ctlDebitWith_eFileST4->isHidden());
    EXPECT_TRUE(w.ctlDebitWith_eFileST8->isHidden());
    EXPECT_FALSE(w.ctlDebitWith_eFileST14->isHidden());
    EXPECT_FALSE(w.ctlTaxTypeST14->isHidden());
    w.ctlDebitWith_eFile->setValue(1000);
    // The cast calls QLineEdit's own setText, so the date stays in its short form until the window
    // is accepted and turns it into 07/19/2021.
    static_cast<QLineEdit*>(w.ctlSettlementDate)->setText("7/19/21");  // as typed, not yet reformatted
    w.ctlOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(g.gblEFileNow);
    // The typed 1000 replaces the 1234 offered from H47, while the ST-14 amount keeps the 30 from
    // S40.
    EXPECT_EQ(g.gblDebitAmtST1, 1000);
    EXPECT_EQ(g.gblDebitAmtST14, 30);
    EXPECT_EQ(g.gblDebitDate, "07/19/2021");
    EXPECT_EQ(cellText(main.book, debitcells::BM242), "1000");
    EXPECT_EQ(mainShown, 0);
}

TEST_F(CompanionWindowsTest, DebitRefusesAnInvalidDateWhenOkTakesTheFocus) {
    loadClient("Acme");
    gbl().gblEFileNow = true;
    frmDebitWithReturn w{returns};
    w.show();
    QApplication::setActiveWindow(&w);
    w.ctlSettlementDate->setText("13/45/2021");
    // Queued before the focus moves, because leaving the date box is what opens the message.
    boxes.answer(vbOK);
    w.ctlOK->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.ctlSettlementDate), 2000);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Invalid Date");
    w.ctlOK->click();  // the refused click does nothing more
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(w.isVisible());
    // A refused date never reaches the global.
    EXPECT_EQ(gbl().gblDebitDate, "");

    w.ctlCancel->click();
    // Cancelling works even with the invalid date still in the box, and it withdraws the e-file
    // request.
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(cellText(main.book, debitcells::BM242), "0");
}

TEST_F(CompanionWindowsTest, EscapeLeavesTheDebitWindowAsItsCancelDoes) {
    loadClient("Acme");
    gbl().gblEFileNow = true;
    frmDebitWithReturn w{returns};
    w.show();
    QApplication::setActiveWindow(&w);
    w.ctlDebitWith_eFile->setFocus();
    // The key goes to the focused amount box rather than the dialog, so it has to travel up to the
    // window as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_FALSE(gbl().gblEFileNow);  // "Cancel, Do Not eFile"
    EXPECT_EQ(cellText(main.book, debitcells::BM242), "0");
}

}  // namespace
}  // namespace vesk::test
