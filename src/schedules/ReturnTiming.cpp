// The on-time flag and the tax-collected amount.
#include "schedules/ReturnTiming.h"

#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {
constexpr Cell kR73{73, 18};  // 0 on time, 1 late
constexpr Cell kH9{9, 8};     // line a1, collected-retail

// The numeric value of a cell's text as the forms read it: leading blanks skipped, the number that
// starts the text, 0 when none does.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && (t[end].isDigit() || t[end] == '.' || (end == 0 && (t[end] == '-' || t[end] == '+'))))
        ++end;
    return t.left(end).toDouble();
}
}  // namespace

bool returnIsOnTime() {
    const book::Workbook* book = scheduleBook(ReturnScope::Home);
    return !book || leadingNumber(cellText(*book, kR73)) == 0;
}

bool okOnTime(bool onTime) {
    book::Workbook* book = requireScheduleBook(ReturnScope::Home);
    if (!book) return false;
    enterCell(*book, kR73, onTime ? QStringLiteral("0") : QStringLiteral("1"));
    return true;
}

bool okTaxCollected(double amount) {
    book::Workbook* book = requireScheduleBook(ReturnScope::Site);
    if (!book) return false;
    enterAmount(*book, kH9, amount);
    return true;
}

}  // namespace vesk::schedules
