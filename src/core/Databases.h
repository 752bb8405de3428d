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
// under "Data File Problem". For the reads whose failure leaves a command unable to go on. A database
// another workstation holds is told as such (try again); only a file that fails its integrity check is
// called damaged, with the advice to restore it.
void ReportDataFileProblem(const QString& what, const dao::DaoError& error);

// Why a read or write of a database failed, for what the user is told.
enum class DataFileFault {
    InUse,    // another workstation held the lock past the busy timeout: the same command succeeds later
    Damaged,  // the file failed the engine's integrity check (or is no database at all): restore it
    Other,    // anything else (rights, a network folder that went away, a missing table)
};
// The fault behind `error`, a failure on `db` (null when it is not open): a failure that is neither a lock
// nor recognised damage has the file checked, so that "damaged" is said only of a file that is.
DataFileFault dataFileFault(const dao::DaoError& error, dao::Database* db);
// The advice of a damaged client database, as the client list has always given it.
inline constexpr char kRestoreClientDatabase[] = "May need to restore the file-> vesk_il.cdb";

// The client database opened again when the last opening (at the start, or on a data folder change)
// found it in use by another workstation: the lock passes, and the program goes on without a restart.
// An opening that a lock stopped leaves the client database closed whole, so a reopening replaces no
// handle a caller holds. True when the client database and its recordsets are open. `Retry::Spaced`
// tries at most once a second, for the many asks of one command (each try may wait the busy timeout);
// `Retry::Now` is a command's own start.
enum class Retry { Now, Spaced };
bool ReopenClientDatabaseWhenClosed(Retry retry);
// The failure that keeps the client database closed: the last opening's when it failed (a lock is then
// told as "in use"), otherwise 3420.
dao::DaoError clientDatabaseClosedError();

// Installs the data-folder operations on the open client database (close, reopen, backup copy).
void installClientDatabaseOps();

}  // namespace vesk
