// The food and drug schedule: the low-rate receipts in one of three forms (sales without tax,
// receipts with tax, tax only) in the food block N280:P280, and the form kept in FoodDefault.
#pragma once

#include <QString>

#include "core/Globals.h"

namespace vesk {
class OpenReturns;
}

namespace vesk::schedules {

// The form of the amount; Cancel switches the schedule off.
enum class FoodForm { SalesOnly, TaxIncluded, TaxOnly, Cancel };

// FoodDefault of a form: 2 sales only, 1 tax included, 3 tax only, 0 cancelled.
int foodDefaultOf(FoodForm form);

struct FoodLoad {
    FoodForm form = FoodForm::SalesOnly;
    QString amountText;  // the text of the form's cell
};

// What the window opens on, by gblFoodDefault: 3 tax only (P280), 1 tax included (O280), anything
// else sales only (N280). Cancel is never preselected. Reads the site's sheet in multi-site mode.
FoodLoad loadFood(OpenReturns& returns);

// OK: the amount into the form's cell and "0" into the other two (all three "0" when cancelled),
// FoodDefault and gblFoodDefault set to the form's value. False when nothing could be written
// (the user was told).
bool okFood(OpenReturns& returns, FoodForm form, double amount);

}  // namespace vesk::schedules
