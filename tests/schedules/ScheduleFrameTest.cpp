// The shared procedures of the schedule windows: workbook and record by mode, entering amounts over
// the template's formulas, the line 15 description, the attached-schedules text, the record edit of
// OK and the site window's road into a schedule window.
#include "ScheduleBench.h"

namespace vesk {
namespace {

using namespace schedules;

// Checks the helpers that the schedule windows share, one test for each concern. The mode set by
// loadClient or loadSite decides which workbook and record the helpers return, and the amount,
// name and list helpers then write to a workbook. runScheduleOk wraps the record edit, and
// OpenSiteSchedule guards the way into a window with callbacks for refusal and completion.
class ScheduleFrameTest : public test::ScheduleBench {};

TEST_F(ScheduleFrameTest, TheWorkbookAndRecordFollowTheMode) {
    loadClient("Acme");
    // A single-site client has one return, so both scopes give the main window's workbook.
    EXPECT_EQ(&scheduleBook(returns, ReturnScope::Site), &main.book);
    EXPECT_EQ(&scheduleBook(returns, ReturnScope::Home), &main.book);
    EXPECT_EQ(scheduleRecord(), databases().rsClient.get());

    // Loading a site switches the mode, and the same calls now give two different workbooks. The
    // schedule record becomes the site's row, while clientRecord still gives the client's.
    loadSite("Chain", "Store 1");
    EXPECT_EQ(&scheduleBook(returns, ReturnScope::Site), &site);
    EXPECT_EQ(&scheduleBook(returns, ReturnScope::Home), &home);
    EXPECT_EQ(scheduleRecord(), rsClientSites());
    EXPECT_EQ(clientRecord(), databases().rsClient.get());

}

TEST_F(ScheduleFrameTest, AnAmountIsEnteredAsANumberOverTheTemplatesFormula) {
    const Cell h9{9, 8};
    // The cell must start with a formula, otherwise the overwrite below would prove nothing.
    ASSERT_TRUE(entry(main.book, h9).startsWith('='));
    enterAmount(main.book, h9, 1500);
    EXPECT_EQ(entry(main.book, h9), "1500");
    EXPECT_EQ(num(main.book, "H9"), 1500);
    enterAmount(main.book, h9, 1234.56);
    EXPECT_DOUBLE_EQ(num(main.book, "H9"), 1234.56);
    // Negative zero has to be stored as a plain 0, without a sign.
    enterAmount(main.book, h9, -0.0);
    EXPECT_EQ(entry(main.book, h9), "0");
    enterCell(main.book, h9, "=1+1");  // typed text is never a formula here
    EXPECT_EQ(main.book.text(9, 8), "=1+1");
}

TEST_F(ScheduleFrameTest, TheServiceLineNamesEachScheduleOnce) {
    struct Case { const char* before; const char* after; };
    // The cases cover an empty line, a line with another name, where a comma is added, and a line
    // that already has the name, which stays as it is.
    for (const Case& c : {Case{"", "Prescriptions"}, Case{"Service", "Service, Prescriptions"},
                          Case{"Prescriptions, Labor", "Prescriptions, Labor"}}) {
        putText(main.book, DeductionTextCells::kServiceNames, c.before);
        addServiceName(main.book, "Prescriptions");
        EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), c.after) << c.before;
        // The second call repeats an OK of the same window and must change nothing.
        addServiceName(main.book, "Prescriptions");
        EXPECT_EQ(cellText(main.book, DeductionTextCells::kServiceNames), c.after) << c.before;
    }
}

TEST_F(ScheduleFrameTest, AnAttachedScheduleIsAddedOnceAndB24WrittenOnlyThen) {
    EXPECT_TRUE(AddAttachedSchedule(main.book, "ST-4"));
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-4");
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kAttachedSchedules), "ST-4");
    EXPECT_TRUE(AddAttachedSchedule(main.book, "ST-8"));
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kAttachedSchedules), "ST-4, ST-8");

    // The cell now differs from the global list. Adding a listed name returns false and leaves the
    // cell alone, so a user's own wording survives.
    putText(main.book, DeductionTextCells::kAttachedSchedules, "typed by hand");
    EXPECT_FALSE(AddAttachedSchedule(main.book, "ST-4"));
    EXPECT_EQ(gbl().gblAttachedSchedules, "ST-4, ST-8");
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kAttachedSchedules), "typed by hand");

    EXPECT_TRUE(AddAttachedSchedule(main.book, "st-4"));  // the search is case-sensitive
    EXPECT_EQ(cellText(main.book, DeductionTextCells::kAttachedSchedules), "ST-4, ST-8, st-4");
}

TEST_F(ScheduleFrameTest, OkWritesTheRecordOrReportsAndKeepsItUnchanged) {
    loadClient("Acme", {{"FoodDefault", 2}});
    // The third argument is the fallback for a Null field: the stored 2 wins over 0 here, while
    // the Null field on the next line gives 7.
    EXPECT_EQ(recordValue(scheduleRecord(), "FoodDefault", 0).toInt(), 2);
    EXPECT_EQ(recordValue(scheduleRecord(), "PrescriptPercentCost", 7).toInt(), 7);  // Null
    EXPECT_TRUE(runScheduleOk(scheduleRecord(), [](dao::Recordset* rs) { rs->setValue("FoodDefault", 3); }));
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 3);

    boxes.answer(vbOK);
    // The first write is valid and the second names a field that does not exist. The edit must be
    // dropped as a whole, so FoodDefault stays 3 and does not become 1.
    EXPECT_FALSE(runScheduleOk(scheduleRecord(), [](dao::Recordset* rs) {
        rs->setValue("FoodDefault", 1);
        rs->setValue("NoSuchField", 1);
    }));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Saving Schedule");
    // The failed edit has to be closed too, so that the record is not left in edit mode.
    EXPECT_FALSE(databases().rsClient->editing());
    EXPECT_EQ(clientField("Acme", "FoodDefault").toInt(), 3);

    // A window that keeps no fields runs its writes without a record.
    bool ran = false;
    EXPECT_TRUE(runScheduleOk(nullptr, [&](dao::Recordset* rs) { ran = rs == nullptr; }));
    EXPECT_TRUE(ran);
}

TEST_F(ScheduleFrameTest, TheSiteWindowsRoadNeedsALoadedSite) {
    int refused = 0, after = 0;
    boxes.answer(vbOK);
    // Without a loaded site the call returns -1, runs the refusal callback and shows no window.
    EXPECT_EQ(OpenSiteSchedule("frmFood", nullptr, [&] { ++refused; }, [&] { ++after; }), -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Have to pick a site before you can do this...");
    EXPECT_EQ(boxes.shown()[0].title, "No Current Site to Calc");
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(host.shown().isEmpty());

    loadSite("Chain", "Store 1");
    // The window's own result, 1 here, has to come back as the result of the call.
    host.onShow("frmFood", [] { return 1; });
    EXPECT_EQ(OpenSiteSchedule("frmFood", &main.owner, [&] { ++refused; }, [&] { ++after; }), 1);
    EXPECT_EQ(host.shownNames(), QStringList{"frmFood"});
    // The counter was not reset between the two calls, so 1 also shows that the refused call did
    // not run this callback.
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace vesk
