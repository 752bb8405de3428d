// Liability periods and due dates.
#include "worksheet/LiabilityPeriod.h"

#include <QRegularExpression>

#include "book/NumberFormat.h"
#include "book/Workbook.h"
#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/MsgBox.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

namespace {

// The order is the calendar's. monthAbbrev reads the table by month number, and dueDateOf and
// periodEndOf search it to turn a written month back into its number, so the spelling decides both
// what is written and what can be read back.
const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// `month` must be 1 to 12; it is not checked before the table is read.
QString monthAbbrev(int month) { return QString::fromLatin1(kMonths[month - 1]); }
// Pads with a zero, so 2024 gives "24" and 2005 gives "05"; the four-digit period code depends on
// that fixed width.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }
// DueDayOfMonth may set its argument to 1, so it gets a local copy and the caller's month stays as
// it was.
QString dueDay(int month) {
    Byte m = Byte(month);
    return DueDayOfMonth(m);
}

// The texts of a period from `first` to `last` due on (dueMonth, dueDay) of dueYear.
LiabilityPeriod makePeriod(const QString& text, const QDate& first, const QDate& last, int dueMonth,
                           const QString& day, int dueYear) {
    // The code and the end date come from `last`, never from `first`: JAN 1 - MAR 31, 2022 gets
    // code "0322". The due year is passed separately because a period ending in December falls due
    // in the next year.
    LiabilityPeriod p;
    p.text = text;
    p.dueDate = monthAbbrev(dueMonth) + QLatin1Char(' ') + day + QStringLiteral(", ") + QString::number(dueYear);
    p.code = twoDigits(last.month()) + twoDigits(last.year());
    p.start = ymd(first);
    p.end = ymd(last);
    return p;
}

const char* const kQuarterTexts[4] = {"JAN 1 - MAR 31, ", "APR 1 - JUN 30, ", "JUL 1 - SEP 30, ",
                                      "OCT 1 - DEC 31, "};

}  // namespace

// The argument is changed as well as read: 13 comes back as 1 together with January's "20". A
// caller that still needs its own month has to pass a copy.
QString DueDayOfMonth(Byte& month) {
    static const char* const kDays[12] = {"20", "22", "22", "20", "20", "21", "20", "20", "20", "20", "22", "20"};
    if (month < 2 || month > 12) month = 1;
    return QString::fromLatin1(kDays[month - 1]);
}

std::optional<QDate> dueDateOf(const QString& dueDateText) {
    // Three letters, a day and a four-digit year, the form makePeriod writes. Text of this shape
    // is settled here and never reaches the numeric reading below.
    static const QRegularExpression kWritten(QStringLiteral("^\\s*([A-Za-z]{3})\\s+(\\d{1,2}),\\s*(\\d{4})\\s*$"));
    if (const auto m = kWritten.match(dueDateText); m.hasMatch()) {
        for (int month = 1; month <= 12; ++month) {
            if (m.captured(1).compare(monthAbbrev(month), Qt::CaseInsensitive) != 0) continue;
            const QDate d(m.captured(3).toInt(), month, m.captured(2).toInt());
            // A day the month does not have, as in "FEB 30, 2021", gives nothing instead of
            // rolling over into March.
            if (d.isValid()) return d;
            return std::nullopt;
        }
        return std::nullopt;
    }
    const std::optional<double> serial = book::parseDateText(dueDateText);
    if (!serial) return std::nullopt;
    // The numeric form goes through the workbook's own date serial, and each step may fail; a
    // failure gives nothing, not a default date.
    const std::optional<book::SerialDate> d = book::dateFromSerial(*serial);
    if (!d) return std::nullopt;
    const QDate date(d->year, d->month, d->day);
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QDate> periodEndOf(const QString& periodText) {
    static const QRegularExpression kMonth(QStringLiteral("^\\s*([A-Za-z]{3})\\s+(\\d{4})\\s*$"));
    if (const auto m = kMonth.match(periodText); m.hasMatch()) {
        for (int month = 1; month <= 12; ++month) {
            if (m.captured(1).compare(monthAbbrev(month), Qt::CaseInsensitive) != 0) continue;
            const QDate first(m.captured(2).toInt(), month, 1);
            if (!first.isValid()) return std::nullopt;
            // One month on and one day back finds the last day without a table of month lengths:
            // FEB 2024 gives February 29.
            return first.addMonths(1).addDays(-1);
        }
        return std::nullopt;
    }
    // A quarter or a year: its last day follows the dash ("OCT 1 - DEC 31, 2021").
    static const QRegularExpression kSpan(QStringLiteral("^\\s*[A-Za-z]{3}\\s+\\d{1,2}\\s*-\\s*(.+)$"));
    // Only the part after the dash is read as a date; the start before it is matched for its shape
    // and then dropped.
    if (const auto m = kSpan.match(periodText); m.hasMatch()) return dueDateOf(m.captured(1));
    // The check for a full numeric date with a four-digit year comes first, because dueDateOf
    // passes whatever is not a written date on to the wider date parser.
    static const QRegularExpression kNumeric(QStringLiteral("^\\s*\\d{1,2}/\\d{1,2}/\\d{4}\\s*$"));
    if (kNumeric.match(periodText).hasMatch()) return dueDateOf(periodText);
    return std::nullopt;
}

// Compares period ends, so a month and a quarter can be set against each other. With "OCT 2021"
// stored, "SEP 2021" does not advance, while "OCT 2021" again or "OCT 1 - DEC 31, 2021" does. If
// either text cannot be read the answer is true.
bool filedPeriodAdvances(const QString& stored, const QString& filed) {
    const std::optional<QDate> storedEnd = periodEndOf(stored);
    const std::optional<QDate> filedEnd = periodEndOf(filed);
    return !storedEnd || !filedEnd || *filedEnd >= *storedEnd;
}

LiabilityPeriod currentPeriod(const QString& frequency, const QDate& today) {
    const int tMonth = today.month();
    const int tYear = today.year();
    if (frequency == QLatin1String("Qtr")) {
        // The calendar quarter before today's; its return falls due in the first month of today's quarter.
        const int q = (tMonth - 1) / 3;  // today's quarter, 0..3
        // Adding 3 modulo 4 steps back one quarter without going negative: in February q is 0 and
        // prevQ is 3, October to December.
        const int prevQ = (q + 3) % 4;
        // Three months back always lands in the previous quarter, so its year is the right one
        // even across New Year: February 2024 gives 2023, due JAN 20, 2024.
        const int y = today.addMonths(-3).year();
        const int dueMonth = q * 3 + 1;
        const QDate first(y, prevQ * 3 + 1, 1);
        const QDate last = first.addMonths(3).addDays(-1);
        return makePeriod(QString::fromLatin1(kQuarterTexts[prevQ]) + QString::number(y), first, last, dueMonth,
                          dueDay(dueMonth), tYear);
    }
    // Going back 11 months puts the change of year at December 1: December 2021 and November 2022
    // both give 2021, due JAN 20, 2022.
    if (frequency == QLatin1String("Yr")) {
        // The yearly period of year Y runs from December of Y through November of Y + 1.
        const int y = today.addMonths(-11).year();
        return makePeriod(QStringLiteral("JAN 1 - DEC 31, ") + QString::number(y), QDate(y, 1, 1), QDate(y, 12, 31),
                          1, dueDay(1), y + 1);
    }
    // Counting from the first of the month avoids trouble with days the previous month lacks. On
    // March 31, 2024 this gives February 1 to 29, due MAR 22, 2024.
    const QDate firstOfThis(tYear, tMonth, 1);
    const QDate first = firstOfThis.addMonths(-1);
    const QDate last = firstOfThis.addDays(-1);
    return makePeriod(monthAbbrev(first.month()) + QLatin1Char(' ') + QString::number(first.year()), first, last,
                      tMonth, dueDay(tMonth), tYear);
}

namespace {
// The five texts are replaced together, so the globals never mix two periods.
void setPeriodGlobals(const LiabilityPeriod& p) {
    Globals& g = gbl();
    g.gblPeriodText = p.text;
    g.gblDueDateText = p.dueDate;
    g.gblPeriodCode = p.code;
    g.gblPeriodStart = p.start;
    g.gblPeriodEnd = p.end;
}
}  // namespace

LiabilityPeriod defaultPeriod(const QString& frequency, const QDate& today) {
    const LiabilityPeriod current = currentPeriod(frequency, today);
    // The test is on the year the period ends in, not on today's year: in January 2022 the monthly
    // period is still DEC 2021 and passes unchanged.
    if (current.end.left(4).toInt() <= kLastTaxYear) return current;
    // In January after the last year every frequency's current period is that year's last one.
    return currentPeriod(frequency, QDate(kLastTaxYear + 1, 1, 15));
}

void SetLiabilityPeriod(const QString& frequency) { setPeriodGlobals(defaultPeriod(frequency, today())); }

namespace {
// Kept inside a function so that it exists whenever it is first asked for, whatever the order in
// which files are initialized.
bool& lastPeriodTold() {
    static bool told = false;
    return told;
}
[[maybe_unused]] const bool kLastPeriodResetRegistered = registerStateReset([] { lastPeriodTold() = false; });
}  // namespace

void tellWhenPastLastPeriod(const QString& frequency) {
    // The clock is read once, so both periods below are worked out for the same day even around
    // midnight.
    const QDate day = today();
    const LiabilityPeriod opened = defaultPeriod(frequency, day);
    if (lastPeriodTold() || opened == currentPeriod(frequency, day)) return;
    // Set before the message is shown, so a call arriving while it is open does not show it again.
    lastPeriodTold() = true;
    MsgBox(QStringLiteral("This edition of VeskTaxIL prepares returns through DEC %1, the last period whose tax rates "
                          "it carries. Today's period lies beyond it, so returns open for the last period this "
                          "edition can prepare (%2).\r\rReturns of later periods need a later edition.")
               .arg(kLastTaxYear)
               .arg(opened.text),
           vbOKOnly + vbInformation, QStringLiteral("Last Period of This Edition"));
}

// The half-year of the end month makes the code: "20190930" gives "2019.2" and the flag 2019.2.
// The codes are compared as text, which avoids testing fractions for equality. An end that is no
// date gives year 0 and so flag 0.
double hrFlagForPeriodEnd(const QString& end) {
    const int year = end.left(4).toInt();
    const int month = end.mid(4, 2).toInt();
    const QString ratePeriod = QString::number(year) + (month <= 6 ? QStringLiteral(".1") : QStringLiteral(".2"));
    if (ratePeriod == QLatin1String(kCurrentRatePeriod)) return 0;
    // 2012.1 to 2020.2 select their own part of the town table, 2021.2 adds the changes of July 1, 2021.
    const bool listed = (year >= 2012 && year <= 2020) || ratePeriod == QLatin1String("2021.2");
    return listed ? ratePeriod.toDouble() : 0;
}

ChosenPeriod choosePeriod(int year, PeriodChoice choice) {
    const int c = int(choice);
    QDate first, last;
    QString text;
    // Relies on the order of PeriodChoice: January to December are 0 to 11, the quarters 12 to 15
    // and Annual 16. Inserting or moving a value breaks the month and quarter arithmetic here.
    if (choice <= PeriodChoice::December) {
        first = QDate(year, c + 1, 1);
        last = first.addMonths(1).addDays(-1);
        text = monthAbbrev(c + 1) + QLatin1Char(' ') + QString::number(year);
    } else if (choice == PeriodChoice::Annual) {
        first = QDate(year, 1, 1);
        last = QDate(year, 12, 31);
        text = QStringLiteral("JAN 1 - DEC 31, ") + QString::number(year);
    } else {
        const int q = c - int(PeriodChoice::Quarter1);
        first = QDate(year, q * 3 + 1, 1);
        last = first.addMonths(3).addDays(-1);
        text = QString::fromLatin1(kQuarterTexts[q]) + QString::number(year);
    }
    // The day after the end also carries the year over: a period ending December 31, 2020 falls
    // due in January 2021.
    const QDate due = last.addDays(1);  // the return falls due in the month after the period

    ChosenPeriod chosen;
    // The half-year is that of the period's end, so a whole year counts as its second half: Annual
    // 2021 has rate period 2021.2.
    chosen.ratePeriod = QString::number(year) + (last.month() <= 6 ? QStringLiteral(".1") : QStringLiteral(".2"));
    const bool current = chosen.ratePeriod == QLatin1String(kCurrentRatePeriod);
    chosen.hrFlag = hrFlagForPeriodEnd(ymd(last));
    // Due days of earlier periods are taken as the 20th.
    const QString day = current ? dueDay(due.month()) : QStringLiteral("20");
    chosen.period = makePeriod(text, first, last, due.month(), day, due.year());
    return chosen;
}

// Takes everything from the globals, HR_FLAG included, so they must hold the wanted period before
// the call.
void writePeriodCells(book::Workbook& book) {
    const Globals& g = gbl();
    putText(book, PeriodCells::kLabel, g.gblPeriodText);
    putText(book, PeriodCells::kDueDate, g.gblDueDateText);
    putText(book, PeriodCells::kCode, g.gblPeriodCode);
    putText(book, PeriodCells::kEnd, g.gblPeriodEnd);
    putText(book, PeriodCells::kStart, g.gblPeriodStart);
    putNumber(book, HR_FLAG, hrFlagForPeriodEnd(g.gblPeriodEnd));
}

void ChooseLiabilityPeriod(book::Workbook& target, int year, PeriodChoice choice) {
    // The globals must be set first, since writePeriodCells reads the period from them.
    setPeriodGlobals(choosePeriod(year, choice).period);
    writePeriodCells(target);  // HR_FLAG with them
}

// Needs the leading zero: "0321" gives "03" and is a quarter's end, while "321" would give "32"
// and is not.
bool quarterEndPeriod(const QString& periodCode) {
    const QString month = periodCode.trimmed().left(2);
    return month == QLatin1String("03") || month == QLatin1String("06") || month == QLatin1String("09") ||
           month == QLatin1String("12");
}

QString returnPeriodCode(const book::Workbook& book) { return cellText(book, PeriodCells::kCode).trimmed(); }

bool returnIsQuarterEnd(const book::Workbook& book) { return quarterEndPeriod(returnPeriodCode(book)); }

}  // namespace vesk
