// Liability periods from today's date and the filing frequency, the period window's choices, and
// the period cells and HR_FLAG they write.
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "support/Fakes.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/ReturnCells.h"

using namespace vesk;

namespace {

struct CurrentCase {
    const char* frequency;
    QDate today;
    LiabilityPeriod want;
};

TEST(LiabilityPeriod, CurrentPeriodByFrequencyAndDate) {
    const CurrentCase cases[] = {
        {"Mo", {2022, 1, 10}, {"DEC 2021", "JAN 20, 2022", "1221", "20211201", "20211231"}},
        {"Mo", {2024, 3, 5}, {"FEB 2024", "MAR 22, 2024", "0224", "20240201", "20240229"}},
        {"Mo", {2021, 6, 30}, {"MAY 2021", "JUN 21, 2021", "0521", "20210501", "20210531"}},
        {"Mo", {2021, 11, 1}, {"OCT 2021", "NOV 22, 2021", "1021", "20211001", "20211031"}},
        {"Qtr", {2022, 2, 14}, {"OCT 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20211001", "20211231"}},
        {"Qtr", {2021, 5, 1}, {"JAN 1 - MAR 31, 2021", "APR 20, 2021", "0321", "20210101", "20210331"}},
        {"Qtr", {2021, 9, 30}, {"APR 1 - JUN 30, 2021", "JUL 20, 2021", "0621", "20210401", "20210630"}},
        {"Qtr", {2021, 12, 31}, {"JUL 1 - SEP 30, 2021", "OCT 20, 2021", "0921", "20210701", "20210930"}},
        {"Yr", {2021, 12, 5}, {"JAN 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20210101", "20211231"}},
        {"Yr", {2021, 11, 30}, {"JAN 1 - DEC 31, 2020", "JAN 20, 2021", "1220", "20200101", "20201231"}},
        {"Yr", {2022, 1, 3}, {"JAN 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20210101", "20211231"}},
        // Frequencies are compared exactly: anything else is monthly.
        {"qtr", {2022, 2, 14}, {"JAN 2022", "FEB 22, 2022", "0122", "20220101", "20220131"}},
        {"YR", {2022, 2, 14}, {"JAN 2022", "FEB 22, 2022", "0122", "20220101", "20220131"}},
        {"", {2022, 2, 14}, {"JAN 2022", "FEB 22, 2022", "0122", "20220101", "20220131"}},
    };
    for (const CurrentCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.frequency, c.today.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(currentPeriod(QString::fromLatin1(c.frequency), c.today), c.want);
    }
}

TEST(LiabilityPeriod, DueDayOfMonthMapsOutOfRangeToJanuary) {
    Byte m = 2;
    EXPECT_EQ(DueDayOfMonth(m), "22");
    EXPECT_EQ(m, 2);
    for (Byte bad : {Byte(0), Byte(1), Byte(13), Byte(255)}) {
        m = bad;
        EXPECT_EQ(DueDayOfMonth(m), "20");
        EXPECT_EQ(m, 1);
    }
}

TEST(LiabilityPeriod, SetLiabilityPeriodUsesTheClock) {
    test::FixedClockScope clock(QDateTime(QDate(2024, 3, 18), QTime(9, 0)));
    SetLiabilityPeriod(QStringLiteral("Mo"));
    EXPECT_EQ(gbl().gblPeriodText, "FEB 2024");
    EXPECT_EQ(gbl().gblDueDateText, "MAR 22, 2024");
    EXPECT_EQ(gbl().gblPeriodCode, "0224");
    EXPECT_EQ(gbl().gblPeriodStart, "20240201");
    EXPECT_EQ(gbl().gblPeriodEnd, "20240229");
}

struct ChoiceCase {
    int year;
    PeriodChoice choice;
    double hrFlag;
    LiabilityPeriod want;
};

TEST(LiabilityPeriod, PeriodWindowChoices) {
    const ChoiceCase cases[] = {
        {2021, PeriodChoice::February, 0, {"FEB 2021", "MAR 22, 2021", "0221", "20210201", "20210228"}},
        {2021, PeriodChoice::June, 0, {"JUN 2021", "JUL 20, 2021", "0621", "20210601", "20210630"}},
        {2021, PeriodChoice::Quarter2, 0, {"APR 1 - JUN 30, 2021", "JUL 20, 2021", "0621", "20210401", "20210630"}},
        // The second half of 2021 sums the whole town table and takes the fixed 20th.
        {2021, PeriodChoice::November, 0, {"NOV 2021", "DEC 20, 2021", "1121", "20211101", "20211130"}},
        {2021, PeriodChoice::Annual, 0, {"JAN 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20210101", "20211231"}},
        {2019, PeriodChoice::Quarter4, 2019.2, {"OCT 1 - DEC 31, 2019", "JAN 20, 2020", "1219", "20191001", "20191231"}},
        {2020, PeriodChoice::Annual, 2020.2, {"JAN 1 - DEC 31, 2020", "JAN 20, 2021", "1220", "20200101", "20201231"}},
        {2016, PeriodChoice::February, 2016.1, {"FEB 2016", "MAR 20, 2016", "0216", "20160201", "20160229"}},
        {2012, PeriodChoice::December, 2012.2, {"DEC 2012", "JAN 20, 2013", "1212", "20121201", "20121231"}},
        {2014, PeriodChoice::Quarter1, 2014.1, {"JAN 1 - MAR 31, 2014", "APR 20, 2014", "0314", "20140101", "20140331"}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 choice %2").arg(c.year).arg(int(c.choice)).toStdString());
        const ChosenPeriod got = choosePeriod(c.year, c.choice);
        EXPECT_EQ(got.period, c.want);
        EXPECT_DOUBLE_EQ(got.hrFlag, c.hrFlag);
    }
}

TEST(LiabilityPeriod, SecondHalfOf2021ResetsAnEarlierHrFlag) {
    book::Workbook wb;
    ChooseLiabilityPeriod(wb, 2018, PeriodChoice::Quarter3);
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 2018.2);
    ChooseLiabilityPeriod(wb, 2021, PeriodChoice::Quarter3);
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 0);
    EXPECT_TRUE(wb.value(HR_FLAG.row, HR_FLAG.col).isNumber());
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "JUL 1 - SEP 30, 2021");
    EXPECT_EQ(cellText(wb, PeriodCells::kDueDate), "OCT 20, 2021");
    EXPECT_EQ(cellText(wb, PeriodCells::kCode), "0921");
    EXPECT_EQ(cellText(wb, PeriodCells::kStart), "20210701");
    EXPECT_EQ(cellText(wb, PeriodCells::kEnd), "20210930");
    EXPECT_EQ(gbl().gblPeriodCode, "0921");
    EXPECT_EQ(gbl().gblDueDateText, "OCT 20, 2021");
}

}  // namespace
