// Saving a site's figures from the site workbook into its row of ST2Sites, and clearing every site's
// figures of a client for a new period.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "platform/Status.h"

namespace vesk {
namespace book {
class Workbook;
}
namespace dao {
class Database;
class Recordset;
}
}  // namespace vesk

namespace vesk::multisite {

// An amount as a form image shows it ("     1,234.00", "   -0-", 13 blanks) through the blank rule:
// the number, or nullopt when the text is no amount ("#VALUE!", "*****").
std::optional<double> shownAmount(const QString& text);

enum class SaveSiteOutcome {
    Saved,
    NoCurrentSite,  // nothing written, nothing said: the caller asks for a site
    SiteChanged,    // the site was renamed or deleted elsewhere since it was picked
    BadFigure,      // a figure of the sheet is not an amount
    Failed,         // the database refused the row
};

// Writes the site's 70 fields from the shown texts of `site` (recalculated by the caller) into the
// current row of `sites`, on `db`, in one transaction; then, once the transaction has ended, runs
// `refillList` (when given), the site pick list's refill, which leaves no site current and reports
// its own failures. The row must still be the site named gblSiteName of the client gblClientName, or
// nothing is written. Every outcome but Saved and NoCurrentSite is told to the user; then no field
// of any site has changed.
SaveSiteOutcome SaveSite(const book::Workbook& site, dao::Database& db, dao::Recordset& sites,
                         const std::function<void()>& refillList = {});

// Reads the sites again: true when the current row is still the site loaded into the site sheet
// (gblSiteName of gblClientName). Otherwise, as after a rename or delete at another workstation, tells
// the user so and leaves no site current.
bool confirmLoadedSite(dao::Recordset& sites);

// Sets every amount field of every site of `clientName` (bound) to 0 in one statement, rates,
// flags and identity untouched; all or nothing.
Status clearAllSiteAmounts(dao::Database& db, const QString& clientName);

// The home window's site command before it opens the site window: when gblST2TotReceipts is above
// 0 it asks whether to clear all site amounts, and on Yes clears them and re-reads `sites` (no site
// current afterwards). A failed clear is told to the user and changes nothing.
void offerToClearSiteAmounts(dao::Database& db, dao::Recordset* sites);

}  // namespace vesk::multisite
