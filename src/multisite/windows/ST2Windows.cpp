// The hand-over of a multi-site client to the ST-2 home window.
#include "multisite/windows/ST2Windows.h"

#include "clients/ClientRecord.h"
#include "dao/DaoError.h"
#include "multisite/SiteLoad.h"
#include "multisite/windows/frmST2_Home.h"
#include "platform/MsgBox.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

// Prepares the consolidated return in a fixed order, template first and then the client's data,
// and runs the home window on it; the hook installed below leads here from the client pick.
void OpenST2Home(OpenReturns& returns, dao::Database& db, dao::Recordset& rsClient) {
    book::Workbook& home = returns.st2Home().book();
    if (const Status s = loadTemplate(home); !s) {
        MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
        return;
    }
    QByteArray key;
    ignoreFailure<dao::DaoError>("without the folder's key a protected signature code reads as empty; the load goes on", [&] {
        key = DataFolderKey(db);
    });
    // Needs the fresh template loaded above, which is why a failed template load returns before
    // this.
    multisite::LoadMultiSiteClient(home, rsClient, key);
    frmST2_Home window(returns, db);
    window.exec();
}

void installMultiSiteWindows() {
    worksheetHooks().multiSiteHandOver = [](OpenReturns& returns) {
        // The handles are fetched at each hand-over, not at installation; if either is null, no
        // window opens.
        const ClientHandles h = clientHandles();
        if (h.dbClients && h.rsClient) OpenST2Home(returns, *h.dbClients, *h.rsClient);
    };
}

}  // namespace vesk
