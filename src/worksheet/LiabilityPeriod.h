// The liability period of the open return and its due date: derived from today's date and the
// client's filing frequency, or chosen in the period window.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/Globals.h"

namespace vesk {

namespace book {
class Workbook;
}

// The five texts of a period, as the module-wide gblPeriod... variables hold them.
struct LiabilityPeriod {
    QString text;     // "FEB 2024", "JAN 1 - MAR 31, 2022", "JAN 1 - DEC 31, 2021"
    QString dueDate;  // "MAR 22, 2024"
    QString code;     // "0224": the period's last month and the year's last two digits
    QString start;    // "20240201"
    QString end;      // "20240229"
    bool operator==(const LiabilityPeriod&) const = default;
};

// The due day ("20", "22", ...) of returns falling due in `month`. A month outside 2..12 (1 included)
// gives January's day and sets `month` to 1.
QString DueDayOfMonth(Byte& month);

// The date a due-date text names: the form the period texts are written in ("DEC 20, 2021", the month
// in any letter case, the day with or without a leading zero or blank), or a numeric date as a typed
// cell reads ("12/20/2021"). Nothing when the text names no date.
std::optional<QDate> dueDateOf(const QString& dueDateText);

// The last day of the period a period text names: a month ("OCT 2021"), a quarter or a year ("OCT 1 - DEC 31,
// 2021", "JAN 1 - DEC 31, 2021"), or the period's end in the e-file date form ("12/31/2021"); letter case and
// blanks around it do not matter. Nothing when the text names no period.
std::optional<QDate> periodEndOf(const QString& periodText);

// True when a client's last filed period (`DateOfCurrentRet`), now `stored`, is to become `filed`: unless `filed`
// ends before `stored` (a late acceptance of an older period). A value that names no period is replaced.
bool filedPeriodAdvances(const QString& stored, const QString& filed);

// The current period for `frequency` ("Mo", "Qtr", "Yr", compared exactly; anything else is monthly)
// on the date `today`.
LiabilityPeriod currentPeriod(const QString& frequency, const QDate& today);

// The last tax year whose rates the program carries; the period window offers the years up to it.
inline constexpr int kLastTaxYear = 2021;

// The period a client's return opens with on `today`: the current period for `frequency`, or, when that lies
// beyond kLastTaxYear, the latest period of that year for the same frequency (DEC, the 4th quarter, the year),
// so that no return is computed with the rates of a year the program does not carry.
LiabilityPeriod defaultPeriod(const QString& frequency, const QDate& today);

// Sets gblPeriodText, gblDueDateText, gblPeriodCode, gblPeriodStart and gblPeriodEnd to the default period for
// `frequency` on the clock's today. Writes no cell.
void SetLiabilityPeriod(const QString& frequency);

// Once a start of the program, when the default period for `frequency` on the clock's today is not today's
// period (it lies beyond kLastTaxYear): tells the preparer that this edition prepares returns through DEC of
// kLastTaxYear and which period the return opens for.
void tellWhenPastLastPeriod(const QString& frequency);

// The period choices of the period window.
enum class PeriodChoice {
    January, February, March, April, May, June, July, August, September, October, November, December,
    Quarter1, Quarter2, Quarter3, Quarter4, Annual
};

// The rate period whose home-rule rates are the template's own: its HR_FLAG is 0.
inline constexpr char kCurrentRatePeriod[] = "2021.1";

// The HR_FLAG that selects the home-rule rates in force at the end of a period (`end` as "YYYYMMDD"): its
// rate-period code (2019.2) from 2012.1 to 2020.2 and for 2021.2, 0 for the current rate period 2021.1 and for
// any other period.
double hrFlagForPeriodEnd(const QString& end);

// A period chosen in the period window and the HR_FLAG it selects.
struct ChosenPeriod {
    LiabilityPeriod period;
    QString ratePeriod;  // "2019.2"
    double hrFlag = 0;   // 0: the rates of the current rate period
};
ChosenPeriod choosePeriod(int year, PeriodChoice choice);

// The period window's OK: sets the five module-wide texts to the chosen period, puts HR_FLAG and
// writes the period cells of `target`.
void ChooseLiabilityPeriod(book::Workbook& target, int year, PeriodChoice choice);

// Writes the five module-wide period texts into the period cells of `book` (C3, C4, E4, BI205,
// BM200, as texts, in that order), then HR_FLAG for the period's end, so that the return computes with the
// rates in force then.
void writePeriodCells(book::Workbook& book);

// True when a period code ("0321": the period's last month, then the year) names a quarter's last month
// (March, June, September or December): the months whose return carries the quarterly ST-8.
bool quarterEndPeriod(const QString& periodCode);
// The period code of the return in `book` (E4, where the period procedures put it and the template's ST-8
// marker reads it): the return's own period, which differs from gblPeriodCode for a saved return opened
// with File > Open.
QString returnPeriodCode(const book::Workbook& book);
// True when the return in `book` is of a quarter's last month.
bool returnIsQuarterEnd(const book::Workbook& book);

}  // namespace vesk
