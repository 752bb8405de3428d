// The food and drug, prescriptions, servicepersons, on-time and tax-collected windows under the
// offscreen platform on the staged template and a copy of the staged client database: their
// controls, what Load shows, the method clicks, OK and how the windows close.
#include <QApplication>
#include <QTimer>

#include "../ScheduleBench.h"
#include "platform/widgets/WidgetServices.h"
#include "schedules/windows/ScheduleWindowsA.h"
#include "schedules/windows/frmFood.h"
#include "schedules/windows/frmOnTime.h"
#include "schedules/windows/frmPrescripts.h"
#include "schedules/windows/frmServicePerson.h"
#include "worksheet/ScheduleWalk.h"

namespace vesk {
namespace {

using namespace schedules;

// Checks the food, prescription, service occupation, on-time and tax-collected windows against
// real workbooks and records. Each test loads a client or site or sets the mode, puts values in
// the cells, builds the window and works its controls. It then reads back the cells, the
// remembered default and which window was brought forward. Most build the window directly on the
// bench; the last one goes through the real window host, where the window runs modally and timers
// have to play the user.
class ScheduleWindowsATest : public test::ScheduleBench {
protected:
    // Reads a cell's number by its A1 name, which keeps the checks below short.
    double n(const book::Workbook& b, const char* a1) { return b.number(QString::fromLatin1(a1)); }
};

TEST_F(ScheduleWindowsATest, WindowsHaveTheirCaptionsAndControls) {
    loadClient("Acme");
    struct Case { QDialog* w; const char* caption; QStringList controls; };
    frmFood food{returns};
    frmPrescripts scripts{returns};
    frmServicePerson sot{returns};
    frmOnTime onTime{returns};
    frmTaxCollected collected{returns};
    // Controls are looked up by object name, so renaming one in a window breaks its case here.
    for (const Case& c : {Case{&food, "Food/Drug Receipts Entry",
                               {"ctlFoodAmt", "Frame1", "ctlSalesOnly", "ctlTaxIncl", "ctlTaxOnly", "ctlCancelFoodDrug", "OK", "Label2"}},
                          Case{&scripts, "Prescription-  Drugs/Medical Appliances Entry",
                               {"ctlPrescriptRec", "Frame2", "ctlDollarMethod", "ctlPercentMethod", "ctlDollarCost",
                                "ctlPercentCost", "ctlCancelPrescript", "OK", "Label9"}},
                          Case{&sot, "Service Occupation Tax (SOT)",
                               {"ctlServicePersonRec", "Frame2", "ctlStandardMethod", "ctlDollarMethod", "ctlPercentMethod",
                                "ctlDollarCost", "ctlPercentCost", "ctlCancelServiceperson", "OK", "Label9"}},
                          Case{&onTime, "On-Time or Late Return", {"Frame2", "ctlLate", "ctlOnTime", "OK", "Label9"}},
                          Case{&collected, "General Merchandise Tax Collected Entry", {"ctlTaxCollected", "OK", "Label2"}}}) {
        EXPECT_EQ(c.w->windowTitle(), c.caption);
        // Without a close button in the title bar, the user has to leave through the window's own
        // controls.
        EXPECT_FALSE(c.w->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << c.caption;
        for (const QString& name : c.controls) EXPECT_NE(c.w->findChild<QWidget*>(name), nullptr) << c.caption << name.toStdString();
    }
    EXPECT_EQ(food.ctlCancelFoodDrug->text(), "Cancel Food/Drug");
    EXPECT_EQ(sot.ctlCancelServiceperson->text(), "Cancel Service Occupation Tax (SOT)");
    // The food amount shows cents and the tax collected whole dollars, both with a leading blank.
    EXPECT_EQ(food.ctlFoodAmt->text(), " 0.00");
    EXPECT_EQ(collected.ctlTaxCollected->text(), " 0");
}

TEST_F(ScheduleWindowsATest, FoodOpensOnTheRememberedFormAndOkClosesToTheMainWindow) {
    loadClient("Acme", {{"FoodDefault", 3}});
    gbl().gblFoodDefault = 3;
    // Row 280, column 16 is P280, the cell read for form 3, tax only.
    putEntry(main.book, {280, 16}, "42.5");
    frmFood w{returns};
    EXPECT_TRUE(w.ctlTaxOnly->isChecked());
    EXPECT_EQ(w.ctlFoodAmt->value(), 42.5);
    w.ctlSalesOnly->click();
    w.ctlFoodAmt->setValue(1234.56);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(n(main.book, "N280"), 1234.56);
    // The new form writes its amount to N280, so P280 must drop to 0 or the old 42.5 would remain
    // beside it.
    EXPECT_EQ(n(main.book, "P280"), 0);
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 2);
    EXPECT_EQ(mainShown, 1);
}

TEST_F(ScheduleWindowsATest, PrescriptsMethodClicksZeroTheOtherBox) {
    loadClient("Acme", {{"PrescriptDefault", 1}, {"PrescriptPercentCost", 60}});
    gbl().gblPrescriptDefault = 1;
    // Row 18, column 9 is I18, the receipts shown in the window.
    putEntry(main.book, {18, 9}, "10000");
    frmPrescripts w{returns};
    EXPECT_TRUE(w.ctlPercentMethod->isChecked());
    EXPECT_EQ(w.ctlPercentCost->value(), 60);
    EXPECT_EQ(w.ctlPrescriptRec->value(), 10000);
    EXPECT_FALSE(w.ctlDollarCost->isEnabled());
    EXPECT_TRUE(w.ctlPercentCost->isEnabled());
    // The window has not been accepted yet: merely opening it writes this cell.
    EXPECT_EQ(n(main.book, "P395"), 1);  // Load switched the deduction on

    w.ctlDollarMethod->click();
    // Switching the method zeroes the other box, so a single cost method is ever saved: the stored
    // 60 percent becomes 0 and 6000 goes to J19.
    EXPECT_EQ(w.ctlPercentCost->value(), 0);
    EXPECT_FALSE(w.ctlPercentCost->isEnabled());
    EXPECT_TRUE(w.ctlDollarCost->isEnabled());
    w.ctlDollarCost->setValue(6000);
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(clientField("Acme", "PrescriptDefault").toInt(), 2);
    EXPECT_EQ(clientField("Acme", "PrescriptPercentCost").toDouble(), 0);
    EXPECT_EQ(n(main.book, "J19"), 6000);
    EXPECT_EQ(n(main.book, "L19"), 0);
}

TEST_F(ScheduleWindowsATest, ServicePersonOnASiteClosesWithoutTheMainWindow) {
    loadSite("Chain", "Store 1", {{"ServicePersonDefault", 2}, {"ServicePersonPercent", 40}});
    gbl().gblServicePersonDefault = 2;
    putEntry(site, {13, 9}, "7000");
    frmServicePerson w{returns};
    EXPECT_TRUE(w.ctlPercentMethod->isChecked());
    EXPECT_EQ(w.ctlPercentCost->value(), 40);
    EXPECT_EQ(w.ctlServicePersonRec->value(), 7000);
    w.ctlStandardMethod->click();
    // The standard method takes neither a dollar nor a percent cost, so both boxes are closed.
    EXPECT_FALSE(w.ctlPercentCost->isEnabled());
    EXPECT_FALSE(w.ctlDollarCost->isEnabled());
    EXPECT_EQ(w.ctlPercentCost->value(), 0);
    // Cancelling is picked after the method, and it decides what is saved: the default becomes 0
    // and the 7000 in I13 is cleared.
    w.ctlCancelServiceperson->click();
    w.OK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(siteField("Store 1", "ServicePersonDefault").toInt(), 0);
    EXPECT_EQ(n(site, "I13"), 0);
    EXPECT_EQ(n(site, "R381"), 0);
    EXPECT_EQ(mainShown, 0);
}

TEST_F(ScheduleWindowsATest, OnTimeOnAMultiSiteReturnFocusesTheHomeWindow) {
    int homeFocus = 0;
    // The callback refers to a local counter, so it is taken out again at the end of the test; a
    // later call would touch a variable that no longer exists.
    setFocusHomeWindow([&] { ++homeFocus; });
    gbl().gblMultiLocFlag = 2;
    // R73 holds 1 for a late return and 0 for one on time.
    putEntry(home, {73, 18}, "1");
    frmOnTime w{returns};
    EXPECT_TRUE(w.ctlLate->isChecked());
    w.ctlOnTime->click();
    w.OK->click();
    EXPECT_EQ(n(home, "R73"), 0);
    // In this mode the home window takes the focus in place of the main window.
    EXPECT_EQ(homeFocus, 1);
    EXPECT_EQ(mainShown, 0);
    setFocusHomeWindow(nullptr);
}

// The real window host: the walk after a load of a tax-collected client shows the window, the user
// types the amount and presses OK.
TEST_F(ScheduleWindowsATest, TheWalkAsksATaxCollectedClientForTheTax) {
    WidgetWindowHost widgets;
    registerScheduleWindowsA(widgets, returns);
    setShowMainWindow([this] { ++mainShown; });
    // Replaces the bench's host for this test. It is put back after the walk because this one is a
    // local object.
    setWindowHost(&widgets);
    loadClient("Acme");
    putEntry(main.book, RateCodeCell, "XRTR.X");
    // The method flag depends on the rate code, so the recalculation has to come before the walk,
    // which the check for "T" confirms.
    main.book.recalc();
    ASSERT_EQ(cellText(main.book, MethodFlagCell), "T");
    gbl().gblProForma = 0;
    QStringList seen;
    // Queued before the walk starts, because the modal window holds up the call below until it
    // closes. The timer fires inside that window's event loop.
    QTimer::singleShot(0, &main.owner, [&] {
        auto* w = qobject_cast<frmTaxCollected*>(QApplication::activeModalWidget());
        // If another window is up, the callback leaves without noting a name, and the comparison
        // of seen fails.
        if (!w) return;
        seen << w->objectName();
        w->ctlTaxCollected->setValue(1500);
        w->OK->click();
    });
    QTimer::singleShot(5000, &main.owner, [] {  // never hang on a window that did not take the amount
        if (auto* w = qobject_cast<ScheduleDialog*>(QApplication::activeModalWidget())) w->unloadNow();
    });
    // Returns only once the window has closed, so the amount is already in the workbook when the
    // checks run.
    ShowProFormaSpecials(main.book, main.book);
    setWindowHost(&host);
    EXPECT_EQ(seen, QStringList{"frmTaxCollected"});
    EXPECT_EQ(main.book.entry(9, 8), "1500");
    EXPECT_EQ(mainShown, 1);
}

}  // namespace
}  // namespace vesk
