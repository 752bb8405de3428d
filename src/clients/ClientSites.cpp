// The site recordsets of a multi-site client and the site pick list.
#include "clients/ClientSites.h"

#include <cmath>
#include <memory>

#include "core/Databases.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

namespace {

std::unique_ptr<dao::Recordset>& clientSites() {
    static std::unique_ptr<dao::Recordset> rs;
    return rs;
}
std::unique_ptr<dao::Recordset>& st4Sites() {
    static std::unique_ptr<dao::Recordset> rs;
    return rs;
}
std::function<SitePickList*(QObject*)>& resolver() {
    static std::function<SitePickList*(QObject*)> r;
    return r;
}

[[maybe_unused]] const bool kClientSitesResetRegistered = registerStateReset([] {
    clientSites().reset();
    st4Sites().reset();
    resolver() = {};
});

const char kSiteQuery[] =
    "SELECT ST2Sites.* FROM ST2Sites INNER JOIN Client ON ST2Sites.ClientName = Client.ClientName "
    "WHERE ST2Sites.ClientName = ? ORDER BY ST2Sites.SiteName";
const char kST4SiteQuery[] =
    "SELECT ST2Sites.SiteName, ST2Sites.LocCode, ST2Sites.Addr1, ST2Sites.Addr2, ST2Sites.Addr3, ST2Sites.Addr4, "
    "ST2Sites.Addr5, ST2Sites.ST4Flag, ST2Sites.ST4_1, ST2Sites.ST4_2, ST2Sites.ClientName "
    "FROM ST2Sites INNER JOIN Client ON ST2Sites.ClientName = Client.ClientName "
    "WHERE ST2Sites.ClientName = ? AND ST2Sites.ST4Flag = 1 ORDER BY ST2Sites.SiteName";

// Before the first row: no site is current.
void beforeFirst(dao::Recordset& rs) {
    ignoreFailure<dao::DaoError>("the next read of the site list meets the same fault and says so", [&] {
        rs.moveFirst();
        rs.movePrevious();
    });
}

QString amountText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) return v.toString();
    // Plain decimals, never an exponent: whole amounts as integers, others with their own decimals.
    if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'f', 2);
}

}  // namespace

dao::Recordset* rsClientSites() { return clientSites().get(); }
dao::Recordset* rsST4Sites() { return st4Sites().get(); }

void OpenClientSites(dao::Database* dbClients) {
    dao::Database* db = dbClients ? dbClients : databases().dbClients.get();
    if (!db) throw dao::DaoError(dao::err::kObjectInvalid, QStringLiteral("The client database is not open."));
    const QString name = gbl().gblClientName;
    // The previous client's sites go first: a site query that fails leaves no client's sites open,
    // never another client's under this one's name.
    CloseClientSites();
    clientSites() = db->openDynaset(QLatin1String(kSiteQuery), {name}, QStringLiteral("ST2Sites"));
    dao::Recordset& rs = *clientSites();
    // Said afresh for this client and this reading: a client that had no site when it was set up
    // has its sites once they are added.
    gbl().gblST2NoSites = rs.bof() && rs.eof();
    if (gbl().gblST2NoSites) {
        MsgBox(QStringLiteral("ST-2 Client has no sites. Set up at least 2 sites."), vbOKOnly,
               QStringLiteral("ST-2 Client Setup"));
        return;
    }
    beforeFirst(rs);
    try {
        st4Sites() = db->openDynaset(QLatin1String(kST4SiteQuery), {name}, QStringLiteral("ST2Sites"));
    } catch (const dao::DaoError&) {
        st4Sites().reset();
    }
}

void CloseClientSites() {
    clientSites().reset();
    st4Sites().reset();
}

QString sitePickListRow(const dao::Recordset& rs) {
    const QVariant name = rs.value("SiteName");
    return (name.isNull() ? QString() : name.toString()) + QLatin1Char('\t') + amountText(rs.value("ST1_1")) +
           QLatin1Char('\t') + amountText(rs.value("ST1_4a")) + QLatin1Char('\t') + amountText(rs.value("ST1_4b"));
}

void FillSitePickList(SitePickList& list) {
    list.Clear();
    dao::Recordset* rs = rsClientSites();
    if (rs) rs->requery();
    list.setUpSiteColumns();
    list.setText(QString());
    if (!rs || (rs->bof() && rs->eof())) return;
    rs->moveFirst();
    while (!rs->eof()) {
        list.addRow(sitePickListRow(*rs));
        rs->moveNext();
    }
    beforeFirst(*rs);
}

void FillSitePickList(QObject* window) {
    if (!resolver()) return;
    if (SitePickList* list = resolver()(window)) FillSitePickList(*list);
}

void setSitePickListResolver(std::function<SitePickList*(QObject*)> r) { resolver() = std::move(r); }

}  // namespace vesk
