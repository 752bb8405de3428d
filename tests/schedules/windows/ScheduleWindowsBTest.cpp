// The motor fuel, PST-2, prepaid tax, ST-4 and home-rule windows under the offscreen platform on the
// staged template and a copy of the staged client database: their controls, what Load shows, the
// option clicks, the PST-2 total reaching the prepaid box, and OK.
#include "../ScheduleBench.h"
#include "schedules/windows/frmGas.h"
#include "schedules/windows/frmHR.h"
#include "schedules/windows/frmPST2.h"
#include "schedules/windows/frmPrepaid.h"
#include "schedules/windows/frmST4.h"

namespace vesk {
namespace {

using namespace schedules;

// Stages a client or a site, opens one schedule window on it, works the controls as a user would
// and reads back what OK stored. Stored fields, cells and globals have to be staged before the
// window is constructed, because construction fills the boxes and decides which of them show. The
// results land in three workbooks (`main.book` for a single return, `site` and `home` for a
// multi-site one), in the client or site record and in the globals. Several tests also check that
// the workbooks not meant to be written stay untouched, and whether the main window was brought
// back.
class ScheduleWindowsBTest : public test::ScheduleBench {
protected:
    void SetUp() override {
        ScheduleBench::SetUp();
        setTaxYearValues();  // the start-up's PST-2 rates
    }
};

TEST_F(ScheduleWindowsBTest, WindowsHaveTheirCaptionsAndControls) {
    loadClient("Pat's Fuel");
    frmGas gas{returns};
    frmPST2 pst2{returns};
    frmPrepaid prepaid{returns};
    frmST4 st4{returns};
    frmHR hr{returns};
    struct Case { QDialog* w; const char* caption; QStringList controls; };
    // Each control is looked up by its object name, so a renamed or dropped control fails here
    // with the caption and the name in the message.
    for (const Case& c :
         {Case{&gas, "Gas Station Motor Fuel Entry",
               {"ctlGHolGal", "ctlGHolRec", "ctlGasGal", "ctlDieGal", "ctl90_99BioDGal", "ctl90_99BioDRec", "ctl1_89BioDRec",
                "ctl100BioDRec", "ctlMajEthRec", "ctlGHolHR", "ctlGasHR", "ctlDieHR", "ctl90_99DieHR", "ctlPrepaid",
                "ctlEnterViewPST2s", "ctlCancelGas", "OK"}},
          Case{&pst2, "PST-2's for eFile",
               {"ctlOtherRate", "ctlGHolRate", "ctl_ResellerBusName1", "ctlIBTNo4", "ctlOtherGal2", "ctlGHolGal3",
                "ctlPrepaid4", "OK"}},
          Case{&prepaid, "Prepaid Sales Tax Entry", {"Frame1", "ctlAccel", "ctlPrior", "Label9", "ctlCancelPrepaid", "OK"}},
          Case{&st4, "ST-4 MPEA Food & Beverage Tax",
               {"Frame1", "Frame2", "ctlSameAsState", "ctlEnterBase", "ctlSalesOnly", "ctlTaxIncl", "Label2", "ctlBase",
                "ctlCancelST4", "OK"}},
          Case{&hr, "Other Home Rule Tax Deduction",
               {"Frame1", "Frame2", "ctlSameAsState", "ctlEnterBase", "Label5", "ctlBase", "Label1", "ctlRate", "Label2",
                "Label9", "ctlCancelHR", "OK"}}}) {
        EXPECT_EQ(c.w->windowTitle(), c.caption);
        EXPECT_FALSE(c.w->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << c.caption;
        for (const QString& name : c.controls)
            EXPECT_NE(c.w->findChild<QWidget*>(name), nullptr) << c.caption << " " << name.toStdString();
    }
    EXPECT_EQ(gas.ctlCancelGas->text(), "Cancel Gas Station");
    // The text is compared with its leading space: the home-rule rate shows four decimals, while
    // the other home-rule window's rate below shows two.
    EXPECT_EQ(gas.ctlGasHR->text(), " 0.0000");
    EXPECT_EQ(gas.ctlGasGal->toolTip(), "Enter Gasoline Gallons");
    EXPECT_EQ(st4.ctlEnterBase->text(), "Enter Base ");
    EXPECT_EQ(hr.ctlEnterBase->text(), "Enter Base  ->");
    EXPECT_EQ(hr.ctlRate->text(), " 0.00");
    EXPECT_EQ(pst2.ctlGHolGal[0]->toolTip(), "Enter Gasohol Gallons");
}

TEST_F(ScheduleWindowsBTest, GasForAPaperClientShowsStoredRatesAndWritesOnOk) {
    loadClient("Pat's Fuel", {{"GasHR", 0.04}, {"CancelGas", 0}});
    // The filing type is set before the window is built, since it picks the paper layout: the
    // attach note instead of the PST-2 button.
    gbl().gblFilingType = "Paper";
    putEntry(main.book, {312, 14}, "0.09");  // N312: not what the window shows
    putEntry(main.book, {313, 14}, "1000");  // N313
    frmGas w{returns};
    EXPECT_TRUE(w.ctlEnterViewPST2s->isHidden());
    EXPECT_FALSE(w.lblAttachNote->isHidden());
    EXPECT_TRUE(w.ctlGHolRec->isHidden());
    EXPECT_FALSE(w.ctlGHolRec->isEnabled());
    EXPECT_EQ(w.ctlGasHR->value(), 0.04);
    EXPECT_EQ(w.ctlGasGal->value(), 1000);
    w.ctlDieGal->setValue(500);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // OK replaces the 0.09 typed into the cell with the stored rate the window showed.
    EXPECT_EQ(num(main.book, "N312"), 0.04);
    EXPECT_EQ(num(main.book, "O313"), 500);
    // 1000 gasoline gallons at 0.04 make 40.
    EXPECT_EQ(num(main.book, "Q319"), 40);
    EXPECT_EQ(gbl().gblAttachedSchedules, "HR MFT");
    EXPECT_EQ(clientField("Pat's Fuel", "CancelGas").toInt(), 0);
    // On a single return, closing the window brings the main window back once; the site test below
    // expects 0.
    EXPECT_EQ(mainShown, 1);
}

TEST_F(ScheduleWindowsBTest, GasForAnEFileClientTakesThePst2Total) {
    loadClient("Pat's Fuel");
    gbl().gblFilingType = "eFile";
    putEntry(main.book, {39, 8}, "5");  // H39 typed over
    frmGas w{returns};
    EXPECT_FALSE(w.ctlEnterViewPST2s->isHidden());
    EXPECT_TRUE(w.lblAttachNote->isHidden());
    EXPECT_EQ(w.ctlPrepaid->value(), 5);
    // The handler is called directly, so the check doesn't depend on the offscreen platform moving
    // the focus.
    w.ctlEnterViewPST2s_GotFocus();  // the PST-2 total is 0: the box keeps H39
    EXPECT_EQ(w.ctlPrepaid->value(), 5);
    // This script runs in place of the PST-2 window: it fills two rates and the gallons of one
    // reseller line, then reports OK, so the gas window has a new total to fetch afterwards.
    host.onShow("frmPST2", [this] {
        main.book.setText(347, 53, "0.09");    // BA347
        main.book.setText(348, 53, "0.11");    // BA348
        main.book.setText(350, 55, "1000");    // BC350
        main.book.setText(350, 56, "2345");    // BD350
        return int(QDialog::Accepted);
    });
    w.ctlEnterViewPST2s->click();
    ASSERT_EQ(host.shownNames(), QStringList{"frmPST2"});
    // The PST-2 window is opened with the gas window as its owner.
    EXPECT_EQ(host.shown()[0].owner, &w);
    // 1000 x 0.09 + 2345 x 0.11 = 90 + 257.95 = 347.95, which reaches the box as 348 and replaces
    // the 5.
    EXPECT_EQ(w.ctlPrepaid->value(), 348);
    w.OK->click();
    EXPECT_EQ(num(main.book, "H39"), 348);
    EXPECT_FALSE(main.book.hasFormula(39, 8));
}

TEST_F(ScheduleWindowsBTest, GasOnASiteHidesThePrepaidRowAndKeepsTheMainWindowBack) {
    loadSite("Chain", "North", {{"DieHR", 0.02}, {"CancelGas", 0}});
    gbl().gblFilingType = "eFile";
    // A value in the site's H39 that must survive OK: the prepaid row is hidden on a site, so the
    // window may not write that cell.
    putEntry(site, {39, 8}, "77");
    frmGas w{returns};
    EXPECT_TRUE(w.ctlEnterViewPST2s->isHidden());
    EXPECT_TRUE(w.ctlPrepaid->isHidden());
    EXPECT_TRUE(w.lblPrepaid->isHidden());
    EXPECT_FALSE(w.lblMultiSiteNote->isHidden());
    EXPECT_EQ(w.ctlDieHR->value(), 0.02);
    w.ctlCancelGas->setValue(1);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Cancelling is kept in the site's own record and mirrored in the global.
    EXPECT_EQ(siteField("North", "CancelGas").toInt(), 1);
    EXPECT_EQ(gbl().gblCancelGas, 1);
    EXPECT_EQ(num(site, "H39"), 77);
    EXPECT_EQ(mainShown, 0);
}

TEST_F(ScheduleWindowsBTest, Pst2TotalsFollowTheGallonsAndOkWritesTheHomeBlock) {
    loadSite("Chain", "North");
    frmPST2 w{returns};
    // The rates shown are the tax year's values staged in `SetUp`.
    EXPECT_DOUBLE_EQ(w.ctlGHolRate->value(), 0.09);
    EXPECT_DOUBLE_EQ(w.ctlOtherRate->value(), 0.11);
    w.ctlGHolGal[0]->setValue(1000);
    EXPECT_DOUBLE_EQ(w.ctlPrepaid[0]->value(), 90);
    w.ctlOtherGal[0]->setValue(2345);
    // 90 + 2345 x 0.11 = 347.95; the tolerance of 0.5 accepts the total with cents or rounded to
    // 348.
    EXPECT_NEAR(w.ctlPrepaid[0]->value(), 347.95, 0.5);
    // A total recomputed at 0.1 would be 357.95, well outside the tolerance, so the next check
    // proves that only the gallons trigger the sum.
    w.ctlGHolRate->setValue(0.1);  // a new rate changes no shown total
    EXPECT_NEAR(w.ctlPrepaid[0]->value(), 347.95, 0.5);
    // The rate is put back before OK, so the stored total is the 348 expected below.
    w.ctlGHolRate->setValue(0.09);
    w.ctl_ResellerBusName[0]->setText("North Fuel Supply");
    w.ctlIBTNo[0]->setText("1234-5678");
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(num(home, "BF354"), 348);
    EXPECT_EQ(num(home, "H39"), 348);
    // The number is stored without the hyphen it was typed with, as eight digits.
    EXPECT_EQ(home.text("BB356"), "12345678");
    EXPECT_EQ(home.text("BA350"), "North Fuel Supply");
    // The PST-2 block belongs to the home workbook on a multi-site return; the site's and the main
    // workbook's totals stay at zero.
    EXPECT_EQ(num(site, "BF354"), 0);
    EXPECT_EQ(num(main.book, "BF354"), 0);
}

// A reseller's IBT number typed in part would go to the state as eight zeros: OK refuses it, names the
// line, keeps the window open and stores nothing; the whole number is then stored.
TEST_F(ScheduleWindowsBTest, Pst2ResellerIbtTypedInPartIsRefused) {
    loadSite("Chain", "North");
    frmPST2 w{returns};
    w.ctl_ResellerBusName[1]->setText("South Fuel Supply");
    w.ctlGHolGal[1]->setValue(1000);
    // Five digits and one digit: both fall short of the eight required.
    for (const char* partial : {"1234-5", "1"}) {
        SCOPED_TRACE(partial);
        w.ctlIBTNo[1]->setText(partial);
        // The answer is queued before the click, because the box is raised and answered inside it.
        boxes.answer(vbOK);
        w.OK->click();
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().title, "IBT Number Not Complete");
        // The message counts resellers from 1, so index 1 of the control arrays is reseller 2.
        EXPECT_EQ(boxes.shown().last().text, "You must enter the 8 digits of the IBT Number of reseller 2,\r"
                                             "or leave the IBT Number empty.");
        EXPECT_NE(w.result(), QDialog::Accepted);
        // The name and the gallons were complete, yet neither is stored: the refusal comes before
        // anything is written.
        EXPECT_EQ(home.text("BA351"), "");
        EXPECT_EQ(num(home, "BF354"), 0);
    }
    w.ctlIBTNo[1]->setText("1234-5678");
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(home.text("BB357"), "12345678");
    // One box for each partial number; the last OK raised none.
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(ScheduleWindowsBTest, PrepaidOnAMultiSiteReturnWritesTheHomeWorkbookAndTheClient) {
    int homeFocus = 0;
    // The callback holds a reference to a local counter, so it is taken out again below before the
    // test ends.
    setFocusHomeWindow([&] { ++homeFocus; });
    loadSite("Chain", "North");
    // Row 46, column 8 is H46, the cell behind the prior-overpayment box `ctlPrior`.
    putEntry(home, {46, 8}, "35");
    frmPrepaid w{returns};
    EXPECT_EQ(w.ctlPrior->value(), 35);
    EXPECT_EQ(w.ctlCancelPrepaid->value(), 0);
    w.ctlAccel->setValue(1200);
    w.OK->click();
    setFocusHomeWindow(nullptr);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(num(home, "H40"), 1200);
    EXPECT_EQ(num(site, "H40"), 0);
    EXPECT_EQ(clientField("Chain", "AccelFlag").toInt(), 0);
    // A null field also converts to 0, so this check is what shows that OK really wrote the flag.
    EXPECT_FALSE(clientField("Chain", "AccelFlag").isNull());
    // Here the focus goes back to the home window, and the main window stays away.
    EXPECT_EQ(homeFocus, 1);
    EXPECT_EQ(mainShown, 0);
}

TEST_F(ScheduleWindowsBTest, St4OptionsFollowTheBaseCells) {
    loadClient("Pat's Fuel", {{"ST4Flag", 1}});
    gbl().gblST4Flag = 1;
    // An amount in O21 opens the window on the tax-included option; N21 is the sales-only cell.
    main.book.setText(21, 15, "2000");  // O21
    frmST4 w{returns};
    EXPECT_TRUE(w.ctlEnterBase->isChecked());
    EXPECT_TRUE(w.ctlTaxIncl->isChecked());
    EXPECT_EQ(w.ctlBase->value(), 2000);
    // Same-as-state clears both base options, disables the box and shows 0.
    w.ctlSameAsState->click();
    EXPECT_FALSE(w.ctlTaxIncl->isChecked());
    EXPECT_FALSE(w.ctlSalesOnly->isChecked());
    EXPECT_FALSE(w.ctlBase->isEnabled());
    EXPECT_EQ(w.ctlBase->value(), 0);
    w.ctlEnterBase->click();
    EXPECT_TRUE(w.ctlSalesOnly->isChecked());
    EXPECT_EQ(w.ctlBase->value(), 0);  // N21, not the 2000 shown before
    w.ctlBase->setValue(1500);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(main.book.text("N21"), "1500");
    // Only the chosen option's cell keeps an amount: the 1500 goes to N21 and the old 2000 in O21
    // is zeroed.
    EXPECT_EQ(main.book.text("O21"), "0");
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-4");
    EXPECT_EQ(mainShown, 1);
}

TEST_F(ScheduleWindowsBTest, HrOpensOnTheEnteredBaseAndOffersNoneOnASiteWhenSwitchedOff) {
    loadClient("Pat's Fuel", {{"OtherHRDefault", 2}, {"FuelHR5", 1.25}});
    gbl().gblOtherHRDefault = 2;
    // Row 252, column 16 is P252, the entered base.
    putEntry(main.book, {252, 16}, "35000");
    {
        // The inner scope destroys this window before another client is loaded under it.
        frmHR w{returns};
        EXPECT_TRUE(w.ctlEnterBase->isChecked());
        EXPECT_TRUE(w.ctlBase->isEnabled());
        EXPECT_EQ(w.ctlBase->value(), 35000);
        EXPECT_EQ(w.ctlRate->value(), 1.25);
        w.ctlSameAsState->click();
        EXPECT_EQ(w.ctlBase->value(), 0);
        EXPECT_FALSE(w.ctlBase->isEnabled());
        w.OK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(num(main.book, "P252"), 0);
        EXPECT_EQ(num(main.book, "N253"), 1);
        // Choosing same-as-state turns the stored default from 2 to 1.
        EXPECT_EQ(clientField("Pat's Fuel", "OtherHRDefault").toInt(), 1);
    }
    loadSite("Chain", "North");
    // With the default at 0 the window falls back to same-as-state and disables entering a base.
    gbl().gblOtherHRDefault = 0;
    frmHR w{returns};
    EXPECT_TRUE(w.ctlSameAsState->isChecked());
    EXPECT_FALSE(w.ctlEnterBase->isEnabled());
    EXPECT_FALSE(w.ctlBase->isEnabled());
}

}  // namespace
}  // namespace vesk
