// The two databases and the three recordsets that stay open for the whole run: the client database
// vesk_il.cdb of the data folder and the rate database st25.mdb of the program folder.
#pragma once

#include <memory>

#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace vesk {

// The client database's file name in a data folder.
inline constexpr char kClientDatabaseFile[] = "vesk_il.cdb";

struct OpenDatabaseHandles {
    std::unique_ptr<dao::Database> dbClients;
    std::unique_ptr<dao::Database> dbST25;
    std::unique_ptr<dao::Recordset> rsClient;      // table Client; before its first row: no client picked
    std::unique_ptr<dao::Recordset> rsClientList;  // the query ClientList, read-only
    std::unique_ptr<dao::Recordset> rsST2Sites;    // table ST2Sites
};

OpenDatabaseHandles& databases();

// Opens both databases, upgrades an older client database, and opens the three recordsets. When the
// data folder has no client database the user is offered the default data folder; when that has
// none either, the program ends. Any other failure stops the opening where it happened, silently.
void OpenDatabases();

// Closes the recordsets and both databases (failures ignored).
void CloseDatabases();

// Closes the client database and its recordsets only.
void CloseClientDatabase();

// Says plainly that the client database is not open, for commands that need it. True when it is open.
bool RequireClientDatabase();

// Tells the user that the client or rate database could not be read: "<what>" and the engine's reason,
// under "Data File Problem". For the reads whose failure leaves a command unable to go on.
void ReportDataFileProblem(const QString& what, const dao::DaoError& error);

// Installs the data-folder operations on the open client database (close, reopen, backup copy).
void installClientDatabaseOps();

}  // namespace vesk
