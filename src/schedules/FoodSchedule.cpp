// The food and drug schedule.
#include "schedules/FoodSchedule.h"

#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {
constexpr Cell kN280{280, 14};  // sales without tax
constexpr Cell kO280{280, 15};  // receipts including the tax
constexpr Cell kP280{280, 16};  // the tax only
}  // namespace

// The switch has no default branch; Cancel breaks out of it to the 0 below.
int foodDefaultOf(FoodForm form) {
    switch (form) {
    case FoodForm::SalesOnly: return 2;
    case FoodForm::TaxIncluded: return 1;
    case FoodForm::TaxOnly: return 3;
    case FoodForm::Cancel: break;
    }
    return 0;
}

FoodLoad loadFood(OpenReturns& returns) {
    FoodLoad load;
    const Byte flag = gbl().gblFoodDefault;
    // A cancelled schedule (0) opens on SalesOnly just as 2 does, since only 3 and 1 are tested
    // for.
    load.form = flag == 3 ? FoodForm::TaxOnly : flag == 1 ? FoodForm::TaxIncluded : FoodForm::SalesOnly;
    const Cell c = load.form == FoodForm::TaxOnly ? kP280 : load.form == FoodForm::TaxIncluded ? kO280 : kN280;
    load.amountText = cellText(scheduleBook(returns, ReturnScope::Site), c);
    return load;
}

bool okFood(OpenReturns& returns, FoodForm form, double amount) {
    book::Workbook& book = scheduleBook(returns, ReturnScope::Site);
    dao::Recordset* record = requireScheduleRecord();
    if (!record) return false;
    const int value = foodDefaultOf(form);
    const bool done = runScheduleOk(record, [&](dao::Recordset* rs) {
        // All three cells are rewritten each time, so an amount from an earlier form cannot remain
        // beside the new one. TaxIncluded with 250 enters 0, 250, 0 and stores 1; Cancel matches
        // none of the tests and so clears all three.
        enterAmount(book, kN280, form == FoodForm::SalesOnly ? amount : 0);
        enterAmount(book, kO280, form == FoodForm::TaxIncluded ? amount : 0);
        enterAmount(book, kP280, form == FoodForm::TaxOnly ? amount : 0);
        rs->setValue(QStringLiteral("FoodDefault"), value);
    });
    // Set only after the update went through, so the next loadFood does not open on a form the
    // record lacks.
    if (done) gbl().gblFoodDefault = Byte(value);
    return done;
}

}  // namespace vesk::schedules
