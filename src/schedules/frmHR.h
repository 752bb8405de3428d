// The home-rule window's procedures: the "other" home-rule tax deduction of line 16 (rate in
// percent, the state's or an entered base) and the client's or site's stored choice and rate.
#pragma once

#include <QString>

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

enum class HrBase { State, Entered };

struct HrChoice {
    HrBase base = HrBase::State;
    bool enterBaseAvailable = true;  // false: an entered base cannot be chosen in this opening
    double rate = 0;    // percent, two decimals
    double amount = 0;  // the entered base
};

// The record field that keeps a site's other home-rule rate: an integer field that nothing else
// writes, holding the rate in hundredths of a percent (125 for 1.25 %).
inline constexpr const char* kSiteOtherHRRateField = "STFlag3";

// The stored rate of the open record: FuelHR5 of a client (the site field above for a site) when not
// 0, else OtherHRRate; Null counts as 0. `site` follows gblMultiLocFlag.
double storedOtherHRRate(const dao::Recordset& record, bool site);

// Load, by gblOtherHRDefault: 0 the state base with rate 0 (an entered base only for a single-site
// client); 1 the state base with the stored rate; any other value the entered base with the stored
// rate and P252 of `book`.
HrChoice loadHrChoice(const book::Workbook& book, const dao::Recordset& record);

// OK. Cancelled: N243, N253 and P252 "0", OtherHRDefault, OtherHRRate and the stored rate field 0,
// gblOtherHRDefault 0. Otherwise: N243 the rate, "HR Tax" in the attached-schedules list, P252 the
// amount, the stored rate field the rate, and N253 "1" with the iteration (10, 0.001) and choice 1
// for the state base, N253 "0" and choice 2 for an entered base. The record is written first: false
// after a database error (told to the user), with nothing changed.
bool okHrChoice(book::Workbook& book, dao::Recordset& record, HrBase base, double rate, double amount, bool cancel);

}  // namespace schedules
}  // namespace vesk
