// The preparer block by PrepFlag and the PrepOnForms setting; the schedule walk's windows, order and
// conditions, recorded by the window host.
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "support/Fakes.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/Preparer.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/ScheduleWalk.h"

using namespace vesk;

namespace {

// Sets the flags that steer the preparer block and the schedule walk, runs the code and checks
// what it leaves in cells or shows as windows. SetPreparerOnForms is given a flag and a workbook
// and its cells are read back. ShowProFormaSpecials runs through the fixture's walk(), and a
// recording host supplies the names of the windows in the order shown. Both take settings from the
// shared globals, so a test sets its flags before the call.
struct PrepCase {
    QVariant prepFlag;
    const char* setting;
    bool lines;
    int choice;
};

TEST(Preparer, LinesAndChoiceByFlagAndSetting) {
    const PrepCase cases[] = {
        {QVariant(), "PrepDate", true, 1},  // Null counts as UseDefault
        {"UseDefault", "PrepDate", true, 1},
        {"UseDefault", "PrepOnly", true, 2},
        {"UseDefault", "PrepNothing", false, 3},
        {"UseDefault", "odd", true, 2},
        {"PrepNothing", "PrepDate", false, 3},
        {"PrepDate", "PrepNothing", true, 1},
        {"PrepOnly", "PrepNothing", true, 2},
        {"prepdate", "PrepDate", true, 2},  // exact case: falls under the last row
    };
    for (const PrepCase& c : cases) {
        SCOPED_TRACE((c.prepFlag.toString() + " / " + c.setting).toStdString());
        resetGlobals();
        Globals& g = gbl();
        g.gblPrep1 = "J. Preparer";
        g.gblPrep2 = "Tax Shop";
        g.gblPrepTrans1 = "T1";
        g.gblPrepTrans2 = "T2";
        g.gblPrepTrans3 = "T3";
        g.gblPrepOnForms = QString::fromLatin1(c.setting);
        book::Workbook wb;
        // With old text in the cell, a row without lines proves that the name is cleared, not
        // merely left unwritten.
        putText(wb, PreparerCells::Prep1, "old");
        SetPreparerOnForms(wb, c.prepFlag);
        EXPECT_EQ(cellText(wb, PreparerCells::Prep1), c.lines ? "J. Preparer" : "");
        EXPECT_EQ(cellText(wb, PreparerCells::Prep2), c.lines ? "Tax Shop" : "");
        EXPECT_EQ(cellNumber(wb, PreparerCells::kChoice), c.choice);
        // The three PrepTrans cells are filled in each row, even where the choice is 3 and both
        // name lines are blank.
        EXPECT_EQ(cellText(wb, PreparerCells::PrepTrans1), "T1");
        EXPECT_EQ(cellText(wb, PreparerCells::PrepTrans2), "T2");
        EXPECT_EQ(cellText(wb, PreparerCells::PrepTrans3), "T3");
    }
}

class ScheduleWalk : public ::testing::Test {
protected:
    void SetUp() override {
        // These values show no window at all, so a test raises just the flags it is about. 0121 is
        // a January code, which also keeps frmST8 away.
        gbl().gblCancelGas = 1;
        gbl().gblBusDistRate = "0";
        gbl().gblE911Flag = "0";
        gbl().gblPeriodCode = "0121";
        gbl().gblProForma = 1;
        putText(active, MethodFlagCell, "D");
    }
    // The windows this walk showed.
    QStringList walk() {
        // The host keeps its record across calls, and some tests walk several times. Only names
        // past this count belong to the current walk.
        const qsizetype before = host.shown().size();
        main.setText(1, 1, "typed");  // a change the walk clears
        ShowProFormaSpecials(active, main);
        return host.shownNames().mid(before);
    }
    test::RecordingWindowHost host;
    // Must stay above the two references below, which bind to books inside it; members are
    // initialized in declaration order.
    OpenReturns returns;
    book::Workbook& active = returns.st2Site().book();
    book::Workbook& main = returns.main().book();
};

TEST_F(ScheduleWalk, NothingForAPlainClient) {
    EXPECT_TRUE(walk().isEmpty());
    EXPECT_FALSE(main.modified());
}

TEST_F(ScheduleWalk, TaxCollectedMethodShowsItsWindowAndLocksD10EvenWithoutProForma) {
    gbl().gblProForma = 0;
    // This would bring up frmGas if pro forma were on, so its absence shows that only the tax
    // collected window escapes that switch.
    gbl().gblCancelGas = 0;
    putText(active, MethodFlagCell, "T");
    EXPECT_EQ(walk(), QStringList{"frmTaxCollected"});
    EXPECT_TRUE(active.format(WorksheetLines::a4.row, WorksheetLines::a4.col).locked);
    EXPECT_EQ(active.activeCell(), (book::CellRef{9, 4}));
    EXPECT_FALSE(main.modified());
    for (const auto& s : host.shown()) EXPECT_EQ(s.owner, nullptr);
}

TEST_F(ScheduleWalk, EveryWindowInOrder) {
    Globals& g = gbl();
    putText(active, MethodFlagCell, "T");
    g.gblCancelGas = 0;
    g.gblFoodDefault = g.gblPrescriptDefault = g.gblServicePersonDefault = 1;
    g.gblST14Default = g.gblST4Flag = g.gblOtherHRDefault = g.gblST8Default = g.gblAccelFlag = 1;
    g.gblBusDistRate = "1.25";
    g.gblE911Flag = "1";
    g.gblPeriodCode = "0321";
    EXPECT_EQ(walk(), (QStringList{"frmTaxCollected", "frmGas", "frmFood", "frmPrescripts", "frmServicePerson",
                                   "frmST14", "frmST4", "frmBusDist", "frmHR", "frmST8", "frmPrepaid", "frmE911"}));
}

TEST_F(ScheduleWalk, TireFeeOnlyInAQuartersLastMonth) {
    gbl().gblST8Default = 1;
    // 3021 guards the month test: 30 divides by three but is no month, so divisibility alone would
    // wrongly show the window.
    for (const char* code : {"0121", "0221", "1021", "3021"}) {
        gbl().gblPeriodCode = code;
        EXPECT_EQ(walk(), QStringList{}) << code;
    }
    for (const char* code : {"0321", "0620", "0919", "1221"}) {
        gbl().gblPeriodCode = code;
        EXPECT_EQ(walk(), QStringList{"frmST8"}) << code;
    }
}

TEST_F(ScheduleWalk, TextFlagsCountOnlyAboveZero) {
    // Text that is no number, such as abc, counts like zero.
    for (const char* text : {"0", "", "abc", "-1"}) {
        gbl().gblBusDistRate = text;
        gbl().gblE911Flag = text;
        EXPECT_TRUE(walk().isEmpty()) << text;
    }
    // A fraction below one still counts, so the text must not be read as a whole number.
    gbl().gblBusDistRate = "0.25";
    EXPECT_EQ(walk(), QStringList{"frmBusDist"});
}

TEST_F(ScheduleWalk, AWindowSteersTheRestOfTheWalk) {
    gbl().gblCancelGas = 0;
    // The flag is raised while frmGas is showing. frmPrepaid still follows, so the walk has to
    // read each flag when it gets there, not all at the start.
    host.onShow("frmGas", [] {
        gbl().gblAccelFlag = 1;
        return 1;
    });
    EXPECT_EQ(walk(), (QStringList{"frmGas", "frmPrepaid"}));
}

TEST_F(ScheduleWalk, ACancelledWindowDoesNotStopTheWalk) {
    gbl().gblCancelGas = 0;
    gbl().gblFoodDefault = 1;
    host.onShow("frmGas", [] { return 0; });
    EXPECT_EQ(walk(), (QStringList{"frmGas", "frmFood"}));
}

}  // namespace
