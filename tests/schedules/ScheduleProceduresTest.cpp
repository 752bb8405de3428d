// What the food and drug, prescriptions, servicepersons, on-time and tax-collected windows read at
// Load and write at OK: the cells of the open return's sheet (or the site's or home sheet), the
// client's or site's fields and the module-wide flags.
#include "ScheduleBench.h"
#include "schedules/CostSchedules.h"
#include "schedules/FoodSchedule.h"
#include "schedules/ReturnTiming.h"

namespace vesk {
namespace {

using namespace schedules;

// Runs each window's load and OK procedures without the windows themselves, with the shared bench
// supplying the returns and the records. A load reads a global flag, picks cells and record fields
// by it and, for the cost schedules, also switches the deduction on in the sheet. An OK writes the
// sheet, stores the choice in the client's or site's row and updates the flag. The mode decides
// which workbook is used, so several tests repeat an action after switching to a site.
constexpr Cell kN280{280, 14}, kO280{280, 15}, kP280{280, 16};
// Cells are given as row, then column, both counted from 1, so {18, 9} is I18.
constexpr Cell kI18{18, 9}, kJ19{19, 10}, kL19{19, 12}, kP395{395, 16};
constexpr Cell kI13{13, 9}, kJ14{14, 10}, kL14{14, 12}, kQ381{381, 17}, kR381{381, 18};
constexpr Cell kR73{73, 18}, kH9{9, 8};

class ScheduleProceduresTest : public test::ScheduleBench {
protected:
    double n(const book::Workbook& b, Cell c) { return b.number(c.row, c.col); }
};

TEST_F(ScheduleProceduresTest, FoodLoadPicksTheFormsCell) {
    putEntry(main.book, kN280, "10");
    putEntry(main.book, kO280, "20");
    putEntry(main.book, kP280, "30");
    struct Case { Byte flag; FoodForm form; Cell cell; };
    // Flag 1 reads O280 and flag 3 reads P280. Flags 0 and 2 and the unknown 7 all read N280 as
    // sales only.
    for (const Case& c : {Case{0, FoodForm::SalesOnly, kN280}, Case{2, FoodForm::SalesOnly, kN280},
                          Case{7, FoodForm::SalesOnly, kN280}, Case{1, FoodForm::TaxIncluded, kO280},
                          Case{3, FoodForm::TaxOnly, kP280}}) {
        gbl().gblFoodDefault = c.flag;
        const FoodLoad load = loadFood(returns);
        EXPECT_EQ(load.form, c.form) << int(c.flag);
        // The load returns the amount as the sheet displays it, so it is compared with the cell's
        // text and not with the number entered.
        EXPECT_EQ(load.amountText, cellText(main.book, c.cell)) << int(c.flag);
    }
}

TEST_F(ScheduleProceduresTest, FoodOkKeepsOneCellAndTheForm) {
    loadClient("Acme", {{"FoodDefault", 2}});
    gbl().gblFoodDefault = 2;
    ASSERT_TRUE(okFood(returns, FoodForm::SalesOnly, 1234.56));
    EXPECT_DOUBLE_EQ(n(main.book, kN280), 1234.56);
    // The cells of the other two forms get a written 0, so an amount from an earlier form cannot
    // be counted as well.
    EXPECT_EQ(entry(main.book, kO280), "0");
    EXPECT_EQ(entry(main.book, kP280), "0");
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 2);
    EXPECT_GT(num(main.book, "N288"), 0);  // the food base follows the amount

    // Changing the form moves the amount: N280 falls from 1234.56 to 0 and P280 takes 12.5, while
    // the stored choice goes from 2 to 3.
    ASSERT_TRUE(okFood(returns, FoodForm::TaxOnly, 12.5));
    EXPECT_EQ(n(main.book, kN280), 0);
    EXPECT_EQ(n(main.book, kO280), 0);
    EXPECT_DOUBLE_EQ(n(main.book, kP280), 12.5);
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 3);
    EXPECT_EQ(gbl().gblFoodDefault, 3);

    // A cancel ignores the amount passed with it: the 99 must not reach any of the three cells.
    ASSERT_TRUE(okFood(returns, FoodForm::Cancel, 99));
    for (Cell c : {kN280, kO280, kP280}) EXPECT_EQ(n(main.book, c), 0);
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 0);
    EXPECT_EQ(gbl().gblFoodDefault, 0);
    EXPECT_EQ(mainShown, 0);  // the procedures leave the windows to the window
}

TEST_F(ScheduleProceduresTest, FoodInMultiSiteModeWritesTheSiteOnly) {
    loadClient("Solo", {{"FoodDefault", 1}});
    // Loading the site switches the mode, so the OK below must write the site's workbook and row.
    loadSite("Chain", "Store 1", {{"FoodDefault", 0}});
    ASSERT_TRUE(okFood(returns, FoodForm::TaxIncluded, 500));
    EXPECT_EQ(n(site, kO280), 500);
    EXPECT_EQ(n(main.book, kO280), 0);
    EXPECT_EQ(siteField("Store 1", "FoodDefault").toInt(), 1);
    // The multi-site client's own field stays Null, because the choice belongs to the site's row.
    EXPECT_EQ(clientField("Chain", "FoodDefault"), QVariant());
    EXPECT_EQ(clientField("Solo", "FoodDefault").toInt(), 1);
}

TEST_F(ScheduleProceduresTest, PrescriptsLoadByMethodAndSwitchTheDeductionOn) {
    loadClient("Acme", {{"PrescriptDefault", 1}, {"PrescriptPercentCost", 60}});
    // Both the receipts and the dollar cell are filled, so the load has to choose by method what
    // it returns.
    putEntry(main.book, kI18, "10000");
    putEntry(main.book, kJ19, "700");
    gbl().gblPrescriptDefault = 1;
    CostLoad load = loadPrescripts(returns);
    EXPECT_EQ(load.method, CostMethod::Percent);
    EXPECT_TRUE(load.filled);
    EXPECT_EQ(load.percent, 60);
    EXPECT_EQ(load.receiptsText, cellText(main.book, kI18));
    EXPECT_TRUE(load.dollarText.isEmpty());
    // The load itself writes this switch, before any OK, so opening the window already changes the
    // sheet.
    EXPECT_EQ(entry(main.book, kP395), "1");

    gbl().gblPrescriptDefault = 2;
    load = loadPrescripts(returns);
    EXPECT_EQ(load.method, CostMethod::Dollar);
    EXPECT_EQ(load.dollarText, cellText(main.book, kJ19));
    // The record still holds 60, but the percent is returned as 0 when the dollar method is
    // stored.
    EXPECT_EQ(load.percent, 0);

    // The switch is turned off by hand to show that a load with no stored method turns it on
    // again, although it reports nothing as filled.
    putEntry(main.book, kP395, "0");
    gbl().gblPrescriptDefault = 0;
    load = loadPrescripts(returns);
    EXPECT_EQ(load.method, CostMethod::Percent);
    EXPECT_FALSE(load.filled);
    EXPECT_EQ(n(main.book, kP395), 1);
}

TEST_F(ScheduleProceduresTest, PrescriptsOkStoresTheMethodAndNamesLine15Once) {
    loadClient("Acme");
    // The description is emptied first, so the exact text expected after OK does not depend on
    // what the template holds.
    putText(main.book, DeductionTextCells::kServiceNames, "");
    CostEntry e;
    e.method = CostMethod::Percent;
    e.receipts = 10000;
    e.percent = 60;
    ASSERT_TRUE(okPrescripts(returns, e));
    // The percent method fills L19 and zeroes J19, so one method's figure is in force at a time.
    EXPECT_EQ(n(main.book, kL19), 60);
    EXPECT_EQ(n(main.book, kJ19), 0);
    EXPECT_EQ(n(main.book, kI18), 10000);
    EXPECT_EQ(n(main.book, kP395), 1);
    EXPECT_EQ(clientField("Acme", "PrescriptDefault").toInt(), 1);
    EXPECT_EQ(clientField("Acme", "PrescriptPercentCost").toDouble(), 60);
    EXPECT_EQ(gbl().gblPrescriptDefault, 1);
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Prescriptions");
    EXPECT_GT(num(main.book, "D23"), 0);  // the deduction reaches line 15

    e.method = CostMethod::Dollar;
    e.percent = 0;
    e.dollar = 6500;
    // The second OK changes the method to dollars. The stored percent drops from 60 to 0, and the
    // description does not gain a second name.
    ASSERT_TRUE(okPrescripts(returns, e));
    EXPECT_EQ(clientField("Acme", "PrescriptDefault").toInt(), 2);
    EXPECT_EQ(clientField("Acme", "PrescriptPercentCost").toDouble(), 0);
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Prescriptions");

    putText(main.book, DeductionTextCells::kServiceNames, "Labor");
    // The entry still holds 10000 of receipts and 6500 of cost. The cancel flag takes precedence
    // over both, and the four cells become 0.
    e.cancel = true;
    ASSERT_TRUE(okPrescripts(returns, e));
    for (Cell c : {kL19, kJ19, kI18, kP395}) EXPECT_EQ(n(main.book, c), 0);
    EXPECT_EQ(clientField("Acme", "PrescriptDefault").toInt(), 0);
    EXPECT_EQ(gbl().gblPrescriptDefault, 0);
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Labor");  // a cancel leaves the description
    EXPECT_EQ(num(main.book, "D23"), 0);
}

TEST_F(ScheduleProceduresTest, PrescriptsOnASiteLeaveTheSiteDescription) {
    loadSite("Chain", "Store 1");
    // On a site, the prescriptions OK leaves this text as it is, unlike the serviceperson OK,
    // which adds its name in both modes.
    putText(site, DeductionTextCells::kServiceNames, "Service");
    CostEntry e;
    e.method = CostMethod::Dollar;
    e.receipts = 800;
    e.dollar = 600;
    ASSERT_TRUE(okPrescripts(returns, e));
    EXPECT_EQ(n(site, kJ19), 600);
    EXPECT_EQ(cellText(site, DeductionTextCells::kServiceNames), "Service");
    EXPECT_EQ(siteField("Store 1", "PrescriptDefault").toInt(), 2);
    // The main window's workbook must stay untouched while a site is loaded.
    EXPECT_EQ(n(main.book, kI18), 0);
}

TEST_F(ScheduleProceduresTest, ServicePersonLoadReadsOldAndNewMethodValues) {
    loadClient("Acme", {{"ServicePersonPercent", 40}});
    putEntry(main.book, kI13, "5000");
    putEntry(main.book, kJ14, "2000");
    struct Case { Byte flag; CostMethod method; bool filled; };
    // A method can be stored in two ways: 1 or 11 for standard, 2 or 12 for percent, 3 or 13 for
    // dollar. The unknown 9 is read as dollar, and 0 gives standard with nothing filled in.
    for (const Case& c : {Case{0, CostMethod::Standard, false}, Case{1, CostMethod::Standard, true},
                          Case{11, CostMethod::Standard, true}, Case{2, CostMethod::Percent, true},
                          Case{12, CostMethod::Percent, true}, Case{3, CostMethod::Dollar, true},
                          Case{13, CostMethod::Dollar, true}, Case{9, CostMethod::Dollar, true}}) {
        // Both switches are set to the opposite of what the load should leave, so each round
        // proves that the load wrote them: Q381 goes from 5 to 0 and R381 from 0 to 1.
        putEntry(main.book, kQ381, "5");
        putEntry(main.book, kR381, "0");
        gbl().gblServicePersonDefault = c.flag;
        const CostLoad load = loadServicePerson(returns);
        EXPECT_EQ(load.method, c.method) << int(c.flag);
        EXPECT_EQ(load.filled, c.filled) << int(c.flag);
        // The record's 40 is returned for the percent method; the other methods give 0.
        EXPECT_EQ(load.percent, c.method == CostMethod::Percent ? 40 : 0) << int(c.flag);
        EXPECT_EQ(load.dollarText.isEmpty(), c.method != CostMethod::Dollar) << int(c.flag);
        EXPECT_EQ(n(main.book, kQ381), 0);
        EXPECT_EQ(n(main.book, kR381), 1);
    }
}

TEST_F(ScheduleProceduresTest, ServicePersonOkInBothModesNamesLine15) {
    loadClient("Acme", {{"ServicePersonDefault", 2}, {"ServicePersonPercent", 40}});
    putText(main.book, DeductionTextCells::kServiceNames, "Service");
    CostEntry e;
    e.method = CostMethod::Standard;
    e.receipts = 5000;
    loadServicePerson(returns);
    ASSERT_TRUE(okServicePerson(returns, e));
    EXPECT_EQ(n(main.book, kI13), 5000);
    EXPECT_EQ(entry(main.book, kL14), "0");
    EXPECT_EQ(entry(main.book, kJ14), "0");
    // OK stores the newer form of the value: the old 2 in the record becomes 11 for the standard
    // method.
    EXPECT_EQ(clientField("Acme", "ServicePersonDefault").toInt(), 11);
    EXPECT_EQ(gbl().gblServicePersonDefault, 11);
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Service, ServicePerson");
    EXPECT_GT(num(main.book, "D23"), 0);
    ASSERT_TRUE(okServicePerson(returns, e));
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Service, ServicePerson");

    // A cancel clears the cells, the switches and the stored method and percent, but the name
    // stays in the description.
    e.cancel = true;
    ASSERT_TRUE(okServicePerson(returns, e));
    for (Cell c : {kL14, kJ14, kI13, kQ381, kR381}) EXPECT_EQ(n(main.book, c), 0);
    EXPECT_EQ(clientField("Acme", "ServicePersonDefault").toInt(), 0);
    EXPECT_EQ(clientField("Acme", "ServicePersonPercent").toDouble(), 0);
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), "Service, ServicePerson");

    loadSite("Chain", "Store 1");
    // A fresh entry is needed here, since the old one still carries the cancel flag and the
    // earlier receipts.
    e = CostEntry{};
    e.method = CostMethod::Percent;
    e.receipts = 900;
    e.percent = 55;
    ASSERT_TRUE(okServicePerson(returns, e));
    // In site mode the name is written to the site's own sheet, and it stands alone there without
    // a leading comma.
    EXPECT_EQ(cellText(site, DeductionTextCells::kServiceNames), "ServicePerson");
    EXPECT_EQ(n(site, kL14), 55);
    EXPECT_EQ(siteField("Store 1", "ServicePersonDefault").toInt(), 12);
    EXPECT_EQ(siteField("Store 1", "ServicePersonPercent").toDouble(), 55);
}

TEST_F(ScheduleProceduresTest, AFailedStoreLeavesTheFlagAndTellsTheUser) {
    loadClient("Acme", {{"FoodDefault", 2}});
    gbl().gblFoodDefault = 2;
    // Stepping back from the first row leaves the recordset before the beginning, with no row that
    // can be edited.
    databases().rsClient->moveFirst();
    databases().rsClient->movePrevious();  // no client row to edit
    boxes.answer(vbOK);
    EXPECT_FALSE(okFood(returns, FoodForm::TaxOnly, 5));
    // A successful OK would have set 3, so the old 2 shows that the flag follows the record and
    // not the request.
    EXPECT_EQ(gbl().gblFoodDefault, 2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Saving Schedule");
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 2);

    gbl().gblMultiLocFlag = 2;  // a multi-site client whose sites were never opened
    // Each failure shows its own box, so a second answer is queued. The count of 2 below includes
    // the first box.
    boxes.answer(vbOK);
    EXPECT_FALSE(okFood(returns, FoodForm::TaxOnly, 5));
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(ScheduleProceduresTest, LateDropsTheDiscountsOfTheWholeReturn) {
    putEntry(main.book, TotReceipts, "100000");
    main.book.recalc();
    EXPECT_TRUE(returnIsOnTime(returns));
    const double discount = num(main.book, "H28");
    // The discount must be above 0 at the start, otherwise finding 0 after the late filing would
    // prove nothing.
    ASSERT_GT(discount, 0);
    okOnTime(returns, false);
    // A 1 in R73 marks the return as late.
    EXPECT_EQ(entry(main.book, kR73), "1");
    EXPECT_FALSE(returnIsOnTime(returns));
    main.book.recalc();
    EXPECT_EQ(num(main.book, "H28"), 0);
    okOnTime(returns, true);
    main.book.recalc();
    // Going back to on time restores the same discount, so the late mark has not overwritten the
    // formula behind it.
    EXPECT_EQ(num(main.book, "H28"), discount);

    // Setting the mode is enough here, since the on-time procedures need no site record. The mark
    // goes to the home return, not to the site's sheet.
    gbl().gblMultiLocFlag = 2;  // a multi-site client: the consolidated sheet
    okOnTime(returns, false);
    EXPECT_EQ(n(home, kR73), 1);
    EXPECT_EQ(n(site, kR73), 0);
    EXPECT_EQ(n(main.book, kR73), 0);
    // Text that is not a number does not count as a late mark, so the return is read as on time.
    putText(home, kR73, "abc");
    EXPECT_TRUE(returnIsOnTime(returns));
}

TEST_F(ScheduleProceduresTest, TaxCollectedReplacesTheFormulaOfH9) {
    okTaxCollected(returns, 1500);
    EXPECT_EQ(entry(main.book, kH9), "1500");
    // A zero is written as an amount too; it neither empties the cell nor brings the formula back.
    okTaxCollected(returns, 0);
    EXPECT_EQ(entry(main.book, kH9), "0");
    // In multi-site mode the amount goes to the site's sheet, whereas the on-time mark above goes
    // to the home return. The main workbook keeps the 0 from the call before.
    gbl().gblMultiLocFlag = 2;
    okTaxCollected(returns, 250);
    EXPECT_EQ(n(site, kH9), 250);
    EXPECT_EQ(n(main.book, kH9), 0);

}

}  // namespace
}  // namespace vesk
