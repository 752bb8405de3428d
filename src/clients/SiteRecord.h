// A site's identity in ST2Sites: its name, client, address lines, the location text (location code,
// site code and location name in one field), rate code and St. Clair MED flag; adding and changing it.
#pragma once

#include <QString>

namespace vesk {
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::clients {

// The characters of one address line that the ST-2 page holds: the line's amounts start at column 44,
// the address at column 3.
inline constexpr int kSiteAddressWidth = 41;

struct SiteIdentity {
    QString SiteName, ClientName;
    QString Addr1, Addr2, Addr3, Addr4;
    QString LocCode, SiteCode, TownName;  // the three parts of the stored LocCode
    QString GenRateX;
    int StClairMEDFlag = 0;
};

// The stored LocCode: location code, a blank, site code, a blank and the location name.
QString siteLocCodeText(const QString& locCode, const QString& siteCode, const QString& townName);

// The parts as the site window reads them back: characters 1-10, 12-14 and 16-34.
struct SiteLocParts {
    QString locCode, siteCode, townName;
};
SiteLocParts splitSiteLocCode(const QString& stored);

enum class SiteSaveOutcome { Saved, Duplicate, Failed };
struct SiteSaveResult {
    SiteSaveOutcome outcome = SiteSaveOutcome::Saved;
    QString message;  // the engine's description when Failed
};

// Adds a site (`add`) or changes the current row (its SiteName stays) of the client's site recordset.
// A duplicate site name or location/site code pair of the client gives Duplicate; any refusal
// leaves the table as it was. An added row becomes current.
SiteSaveResult saveSiteIdentity(dao::Recordset& rsClientSites, const SiteIdentity& site, bool add);

// The "Duplicate Site Name or Location Code/Site Code" message box.
void showDuplicateSiteMessage();

}  // namespace vesk::clients
