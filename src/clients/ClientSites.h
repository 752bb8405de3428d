// The sites of the open multi-site client: rsClientSites (every site, updatable, by SiteName) and
// rsST4Sites (the sites that file the ST-4), and the site pick list that windows fill from them.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace vesk {

namespace dao {
class Database;
class Recordset;
}

// The open client's sites; nullptr before the first OpenClientSites.
dao::Recordset* rsClientSites();
// The open client's ST-4 sites; nullptr until a client with sites was opened.
dao::Recordset* rsST4Sites();

// (Re)opens both recordsets for the client named by gblClientName, on the client database
// (`dbClients`, else the open one). A client without sites gets "ST-2 Client has no sites. Set up at
// least 2 sites." and gblST2NoSites, and no ST-4 sites; a client with sites clears
// gblST2NoSites. Afterwards rsClientSites stands
// before its first row. A failing site query throws the engine's DaoError and leaves both recordsets
// closed (nullptr): no earlier client's sites stay open.
void OpenClientSites(dao::Database* dbClients = nullptr);

// Drops both recordsets (the client database is closing).
void CloseClientSites();

// A window's site pick list (fpCombo1), as FillSitePickList sets it up.
class SitePickList {
public:
    virtual ~SitePickList() = default;
    virtual void Clear() = 0;
    // The four columns with their headers and widths, the grid lines, ListWidth 5600, the search
    // settings and ColumnEdit/ColumnSearch 0.
    virtual void setUpSiteColumns() = 0;
    virtual void addRow(const QString& tabJoined) = 0;
    virtual void setText(const QString& text) = 0;
};

// One pick-list row per site: SiteName, ST1_1, ST1_4a and ST1_4b joined by tabs, amounts in plain
// decimal form, Null as nothing.
QString sitePickListRow(const dao::Recordset& rs);

// Empties the list, requeries rsClientSites, adds one row per site in its order and leaves the list's
// text empty and rsClientSites before its first row.
void FillSitePickList(SitePickList& list);
// The same for the pick list fpCombo1 of `window` (found through the resolver the windows install).
void FillSitePickList(QObject* window);
void setSitePickListResolver(std::function<SitePickList*(QObject* window)> resolver);

}  // namespace vesk
