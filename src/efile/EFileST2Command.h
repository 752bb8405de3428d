// The e-file command of the ST-2 home window (the button "eFile Now" and the menu item that presses
// it): the consolidated return of a multi-site client checked, confirmed, its e-files written (the
// ST-1 with one ST2 record per site and the home workbook's PST records, the ST-4 with the ST7 site
// records of a client with two or more ST-4 sites, the ST-8 for a quarter's last month, the ST-14),
// sent as the main window's command sends them, and the return printed as filed.
#pragma once

#include <QList>
#include <QVariant>

#include "efile/CompanionEFiles.h"

class QObject;

namespace vesk {
class OpenReturns;
namespace dao {
class Recordset;
}
}  // namespace vesk

namespace vesk::efile {

// What the command needs of the home window.
class ST2HomeView {
public:
    virtual ~ST2HomeView() = default;
    // The owner of the debit window.
    virtual QObject* window() = 0;
    // True: the window's commands are out of reach while the e-files are sent; false: back in reach.
    virtual void setSending(bool sending) = 0;
    virtual void focusWorkbook() = 0;
};

// Writes every e-file of the consolidated return `home` into the work folder: the ST-1's with the
// site records of `sites` (rsClientSites; not when `withST1` is false, the ST-1 having gone before),
// then those of `companions`, the ST-4's with the site records of `st4Sites` (rsST4Sites) when
// gblST4MultiSite is "yes". When one cannot be written, the return's e-files are removed again and the
// failure is returned.
Status WriteMultiSiteEFiles(book::Workbook& home, const QVariant& prepFlag, dao::Recordset* sites,
                            dao::Recordset* st4Sites, const QList<CompanionForm>& companions, bool withST1 = true);

// EFileST2Return: the command on `returns.st2Home()`, the open multi-site client's return.
void EFileST2Return(OpenReturns& returns, ST2HomeView& view);

}  // namespace vesk::efile
