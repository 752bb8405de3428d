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

bool returnIsOnTime(OpenReturns& returns) {
    return leadingNumber(cellText(scheduleBook(returns, ReturnScope::Home), kR73)) == 0;
}

void okOnTime(OpenReturns& returns, bool onTime) {
    enterCell(scheduleBook(returns, ReturnScope::Home), kR73, onTime ? QStringLiteral("0") : QStringLiteral("1"));
}

void okTaxCollected(OpenReturns& returns, double amount) {
    enterAmount(scheduleBook(returns, ReturnScope::Site), kH9, amount);
}

}  // namespace vesk::schedules
