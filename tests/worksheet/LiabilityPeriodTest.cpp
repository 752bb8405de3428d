// Liability periods from today's date and the filing frequency, the period window's choices, and
// the period cells and HR_FLAG they write.
#include <gtest/gtest.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "support/Fakes.h"
#include "support/StagedFiles.h"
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

TEST(LiabilityPeriod, DueDateTextsReadAsTheirDates) {
    const std::pair<const char*, QDate> cases[] = {
        {"DEC 20, 2021", QDate(2021, 12, 20)},  // as the period texts write it
        {"JAN 1, 2022", QDate(2022, 1, 1)},
        {"jan  01,2022", QDate(2022, 1, 1)},
        {" FEB 22, 2024 ", QDate(2024, 2, 22)},
        {"12/20/2021", QDate(2021, 12, 20)},    // a numeric date typed into a saved return's cell
        {"FEB 30, 2021", QDate()},
        {"DCE 20, 2021", QDate()},
        {"DEC 20 2021", QDate()},
        {"", QDate()},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        const std::optional<QDate> read = dueDateOf(QString::fromLatin1(text));
        EXPECT_EQ(read.value_or(QDate()), want);
    }
}

// The last filed period moves only forward: periods compared by their last days, in every form the program
// writes them (the period texts and the e-file date form of an acknowledgement).
TEST(LiabilityPeriod, FiledPeriodAdvancesOnlyToAPeriodNotEndingEarlier) {
    const struct {
        const char* text;
        QDate end;
    } ends[] = {
        {"OCT 2021", QDate(2021, 10, 31)},
        {"feb 2020", QDate(2020, 2, 29)},
        {" FEB 2021 ", QDate(2021, 2, 28)},
        {"OCT 1 - DEC 31, 2021", QDate(2021, 12, 31)},
        {"JAN 1 - MAR 31, 2022", QDate(2022, 3, 31)},
        {"JAN 1 - DEC 31, 2020", QDate(2020, 12, 31)},
        {"11/30/2021", QDate(2021, 11, 30)},
        {"", QDate()},
        {"(none)", QDate()},
        {"XYZ 2021", QDate()},
        {"2021", QDate()},
        {"13/31/2021", QDate()},
    };
    for (const auto& [text, end] : ends) {
        SCOPED_TRACE(text);
        EXPECT_EQ(periodEndOf(QString::fromLatin1(text)).value_or(QDate()), end);
    }
    const struct {
        const char* stored;
        const char* filed;
        bool advances;
    } cases[] = {
        {"11/30/2021", "10/31/2021", false},           // OCT accepted after NOV
        {"10/31/2021", "11/30/2021", true},
        {"11/30/2021", "11/30/2021", true},
        {"NOV 2021", "10/31/2021", false},              // a paper NOV, then an e-filed OCT accepted
        {"NOV 2021", "12/31/2021", true},
        {"OCT 1 - DEC 31, 2021", "09/30/2021", false},  // a quarter against the quarter before it
        {"JUL 1 - SEP 30, 2021", "OCT 1 - DEC 31, 2021", true},
        {"JAN 1 - DEC 31, 2021", "JAN 1 - DEC 31, 2020", false},
        {"DEC 2021", "OCT 1 - DEC 31, 2021", true},     // the same last day
        {"", "10/31/2021", true},                        // nothing stored yet
        {"garbled", "10/31/2021", true},                 // an unreadable value is replaced
        {"11/30/2021", "", true},                         // as before when the new one names no period
    };
    for (const auto& [stored, filed, advances] : cases) {
        SCOPED_TRACE(std::string(stored) + " <- " + filed);
        EXPECT_EQ(filedPeriodAdvances(QString::fromLatin1(stored), QString::fromLatin1(filed)), advances);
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
    test::FixedClockScope clock(QDateTime(QDate(2021, 3, 18), QTime(9, 0)));
    SetLiabilityPeriod(QStringLiteral("Mo"));
    EXPECT_EQ(gbl().gblPeriodText, "FEB 2021");
    EXPECT_EQ(gbl().gblDueDateText, "MAR 22, 2021");
    EXPECT_EQ(gbl().gblPeriodCode, "0221");
    EXPECT_EQ(gbl().gblPeriodStart, "20210201");
    EXPECT_EQ(gbl().gblPeriodEnd, "20210228");
}

// Past the last tax year the program carries, a client's return opens with that year's latest period for its
// frequency, never with a period whose rates the program does not have.
TEST(LiabilityPeriod, DefaultPeriodStaysInTheLastTaxYear) {
    const LiabilityPeriod dec{"DEC 2021", "JAN 20, 2022", "1221", "20211201", "20211231"};
    const LiabilityPeriod q4{"OCT 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20211001", "20211231"};
    const LiabilityPeriod year{"JAN 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20210101", "20211231"};
    const CurrentCase cases[] = {
        {"Mo", {2026, 11, 17}, dec},
        {"Mo", {2022, 2, 1}, dec},
        {"Mo", {2022, 1, 10}, dec},
        {"Mo", {2021, 12, 3}, {"NOV 2021", "DEC 20, 2021", "1121", "20211101", "20211130"}},
        {"Qtr", {2026, 11, 17}, q4},
        {"Qtr", {2022, 4, 1}, q4},
        {"Qtr", {2021, 10, 1}, {"JUL 1 - SEP 30, 2021", "OCT 20, 2021", "0921", "20210701", "20210930"}},
        {"Yr", {2026, 11, 17}, year},
        {"Yr", {2023, 1, 5}, year},
        {"Yr", {2021, 11, 30}, {"JAN 1 - DEC 31, 2020", "JAN 20, 2021", "1220", "20200101", "20201231"}},
        {"", {2030, 6, 1}, dec},
    };
    for (const CurrentCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 on %2").arg(c.frequency, c.today.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(defaultPeriod(QString::fromLatin1(c.frequency), c.today), c.want);
    }
    resetGlobals();
    test::FixedClockScope clock(QDateTime(QDate(2026, 11, 17), QTime(9, 0)));
    SetLiabilityPeriod(QStringLiteral("Mo"));
    EXPECT_EQ(gbl().gblPeriodText, "DEC 2021");
    // Written into a return, the period selects the rates in force on its last day.
    book::Workbook wb;
    writePeriodCells(wb);
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "DEC 2021");
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 2021.2);
}

// On the real template: a location whose rate changed on July 1, 2021 computes with its January rate for a period
// of the first half of 2021 and with its July rate for one of the second half, however the period was set.
TEST(LiabilityPeriod, PeriodsOfTheSecondHalfOf2021ComputeWithTheJulyRates) {
    book::Workbook wb;
    ASSERT_TRUE(wb.read(test::stagedFile("Prog.vts")));
    putText(wb, ClientHeaderCells::LocCode, "016-0049-4");  // Oak Lawn: 9.75 %, 10.25 % from July 1, 2021
    putText(wb, RateCodeCell, "XRDCH.X");
    struct Case {
        int year;
        PeriodChoice choice;
        double rate;
    };
    const Case cases[] = {
        {2021, PeriodChoice::June, 0.0975},     {2021, PeriodChoice::July, 0.1025},
        {2021, PeriodChoice::Quarter2, 0.0975}, {2021, PeriodChoice::Quarter4, 0.1025},
        {2021, PeriodChoice::Annual, 0.1025},   {2021, PeriodChoice::January, 0.0975},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 choice %2").arg(c.year).arg(int(c.choice)).toStdString());
        ChooseLiabilityPeriod(wb, c.year, c.choice);
        wb.recalc();
        EXPECT_NEAR(cellNumber(wb, WorksheetLines::kTotalGenMerchRate), c.rate, 1e-12);
    }
    // The period a client's return opens with, today and past the last tax year.
    for (const auto& [day, rate] : {std::pair{QDate(2021, 10, 5), 0.1025}, std::pair{QDate(2021, 5, 3), 0.0975},
                                    std::pair{QDate(2026, 11, 17), 0.1025}}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        test::FixedClockScope clock(QDateTime(day, QTime(9, 0)));
        SetLiabilityPeriod(QStringLiteral("Qtr"));
        writePeriodCells(wb);
        wb.recalc();
        EXPECT_NEAR(cellNumber(wb, WorksheetLines::kTotalGenMerchRate), rate, 1e-12);
    }
}

TEST(LiabilityPeriod, HrFlagOfAPeriodEnd) {
    const std::pair<const char*, double> cases[] = {
        {"20210131", 0},      {"20210630", 0},      {"20210731", 2021.2}, {"20211231", 2021.2},
        {"20200630", 2020.1}, {"20201231", 2020.2}, {"20120131", 2012.1}, {"20111231", 0},
        {"20220131", 0},      {"", 0},
    };
    for (const auto& [end, flag] : cases) {
        SCOPED_TRACE(end);
        EXPECT_DOUBLE_EQ(hrFlagForPeriodEnd(QString::fromLatin1(end)), flag);
    }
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
        // The second half of 2021 takes the rates changed on July 1, 2021, and the fixed 20th.
        {2021, PeriodChoice::November, 2021.2, {"NOV 2021", "DEC 20, 2021", "1121", "20211101", "20211130"}},
        {2021, PeriodChoice::Quarter3, 2021.2, {"JUL 1 - SEP 30, 2021", "OCT 20, 2021", "0921", "20210701", "20210930"}},
        {2021, PeriodChoice::Annual, 2021.2, {"JAN 1 - DEC 31, 2021", "JAN 20, 2022", "1221", "20210101", "20211231"}},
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

TEST(LiabilityPeriod, EveryChoiceReplacesAnEarlierHrFlag) {
    book::Workbook wb;
    ChooseLiabilityPeriod(wb, 2018, PeriodChoice::Quarter3);
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 2018.2);
    ChooseLiabilityPeriod(wb, 2021, PeriodChoice::March);
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 0);
    ChooseLiabilityPeriod(wb, 2021, PeriodChoice::Quarter3);
    EXPECT_DOUBLE_EQ(cellNumber(wb, HR_FLAG), 2021.2);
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
