// Site identity: the stored location text and writing a site row.
#include "clients/SiteRecord.h"

#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"

namespace vesk::clients {

QString siteLocCodeText(const QString& locCode, const QString& siteCode, const QString& townName) {
    return locCode + QLatin1Char(' ') + siteCode + QLatin1Char(' ') + townName;
}

SiteLocParts splitSiteLocCode(const QString& stored) {
    // The offsets count from 0 and hold only for a 10-character location code and a 3-character
    // site code: in "016-0001-1 002 CHICAGO" the blanks stand at 10 and 14, so the parts start at
    // 0, 11 and 15. A name longer than 19 characters comes back cut.
    return {stored.mid(0, 10), stored.mid(11, 3), stored.mid(15, 19)};
}

SiteSaveResult saveSiteIdentity(dao::Recordset& rs, const SiteIdentity& site, bool add) {
    try {
        if (add) rs.addNew();
        else rs.edit();
        // Whatever goes wrong between here and the update, the begun add or edit is cancelled
        // before the exception travels on. The outer handler then turns a DaoError into a result;
        // other exceptions reach the caller.
        try {
            if (add) rs.setValue("SiteName", site.SiteName);
            rs.setValue("ClientName", site.ClientName);
            rs.setValue("Addr1", site.Addr1);
            rs.setValue("Addr2", site.Addr2);
            rs.setValue("Addr3", site.Addr3);
            rs.setValue("Addr4", site.Addr4);
            rs.setValue("LocCode", siteLocCodeText(site.LocCode, site.SiteCode, site.TownName));
            rs.setValue("GenRateX", site.GenRateX);
            rs.setValue("StClairMEDFlag", site.StClairMEDFlag == 1 ? 1 : 0);
            rs.update();
        } catch (...) {
            rs.cancelUpdate();
            throw;
        }
        // In DAO an added row does not become the current one by itself, so the recordset is moved
        // to it.
        if (add) rs.setBookmark(rs.lastModified());
        return {};
    } catch (const dao::DaoError& e) {
        // A duplicate key gets its own outcome because the user can cure it by changing a name or
        // site code.
        if (e.number() == dao::err::kDuplicateKey) return {SiteSaveOutcome::Duplicate, e.description()};
        return {SiteSaveOutcome::Failed, e.description()};
    }
}

void showDuplicateSiteMessage() {
    const QChar cr(u'\r');
    MsgBox(QStringLiteral("You need to fix 1 or 2 problems before you can") + cr + QStringLiteral("save this Site.") + cr +
               cr + QStringLiteral("1. You may already have a Site with this name.") + cr +
               QStringLiteral("   Change the name you made up for the site and click OK to try saving again.") + cr + cr +
               QStringLiteral("2. You may already have this Location Code/Site Code combination.") + cr +
               QStringLiteral("   Change the Site Code to 002, 003 etc. and click OK to try saving again."),
           vbOKOnly, QStringLiteral("Duplicate Site Name or Location Code/Site Code"));
}

}  // namespace vesk::clients
