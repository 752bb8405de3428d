// Loading a multi-site client into its consolidated return (the ST-2 home workbook) and one of its
// sites into the site workbook, where the site's figures for the period are entered.
#pragma once

#include <QByteArray>
#include <QString>

namespace vesk {
namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::multisite {

// `home` holds a fresh template. Writes the client's header, deduction texts, transmittal address
// and payment texts, the preparer block and the current liability period of the client's filing
// frequency, and sets the module-wide values of the open return (gblMultiLocFlag 1, filing and
// payment type, signature, bank values, debit amounts 0, AccelFlag). Recalculates and clears the
// changed flag. `rsClient` stands on the client; `key` opens its signature code. No site figure
// is written.
void LoadMultiSiteClient(book::Workbook& home, const dao::Recordset& rsClient, const QByteArray& key);

// Re-reads `sites` (another workstation may have renamed or deleted a site) and makes the site named
// `siteName` (compared as a value) its current row. False when there is no such site.
bool findSite(dao::Recordset& sites, const QString& siteName);

// Makes the site named `siteName` (compared as a value) the current row of `sites`, re-read first so
// that a site deleted or renamed elsewhere is not loaded, and loads a fresh template into `site` with
// the site's identity, rate code, deduction texts and schedule flags, the client's period, and the
// home-rule rate period and town flag of `home`; sets gblSiteName, gblMultiLocFlag 2 and the site's
// schedule defaults, clears `site`'s changed flag and then walks the schedule windows the site's
// defaults call for (`mainBook` is the main window's workbook, as the walk wants it).
// A site that is not there gets "Site not found!", one without a location code is refused with a
// message; in both cases, and when the template cannot be read, no site is current, gblSiteName is
// empty and `site` keeps what it held. Returns true when the site was loaded.
bool LoadSite(book::Workbook& site, const book::Workbook& home, dao::Recordset& sites, const QString& siteName,
              book::Workbook& mainBook);

}  // namespace vesk::multisite
