// The consolidated return of a multi-site client: the figures of all its sites summed into the ST-1 of
// the home workbook by one grouped query, the companion forms switched on from the sites, and the
// first ST-2 page filled with the first five sites.
#pragma once

#include <QString>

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

// The grouped query: one row for the client (bound), SumOf<field> for every amount field of a site
// and for the flags ST4Flag, ST14Default and ST8Default.
QString siteSumsQuery();

// Sums the sites of gblClientName on `db` into `home`: each sum replaces its cell (a template formula
// included) and the template computes the rest; the companion forms the sites file are switched on
// (the ST-4's circular part with iteration on), their names added to the attached schedules; sets
// gblST2TotReceipts, gblST4Flag, gblST4SiteCount, gblST4MultiSite, gblST14Default, gblST8Default,
// D125, gblMultiLocFlag 2 (and BC4); fills the first ST-2 page from `sites`, which is left with no
// site current. The summed cells are locked first. A client without sites changes nothing else.
// Running it again gives the same workbook. A failing query is returned and changes no cell.
Status ConsolidateSitesToST1(book::Workbook& home, dao::Database& db, dao::Recordset* sites);

// The first ST-2 page: slots 1 to 5 of `home` from the first five sites of `sites`; slots past the
// last site keep what they held. `sites` is left before its first row.
void FillFirstST2Page(book::Workbook& home, dao::Recordset& sites);

}  // namespace vesk::multisite
