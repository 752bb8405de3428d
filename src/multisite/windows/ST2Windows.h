// The multi-site windows in the program: the client pick's hand-over of a multi-site client to the
// ST-2 home window.
#pragma once

namespace vesk {

class OpenReturns;
namespace dao {
class Database;
class Recordset;
}

// Loads the multi-site client on which `rsClient` stands into the consolidated return of `returns`
// and shows the ST-2 home window modal until its "Done with Return". A template that cannot be read
// is told to the user and shows no window.
void OpenST2Home(OpenReturns& returns, dao::Database& db, dao::Recordset& rsClient);

// Sets the client pick's hand-over to OpenST2Home on the open returns it is handed.
void installMultiSiteWindows();

}  // namespace vesk
