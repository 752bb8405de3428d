// Moving the data to another folder and merging one data folder into another: the archive year
// folders, the client database copy and append, and the switch to the new folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Status.h"

namespace vesk {

// The archive year folders kept under "Archived Returns", in order.
const QStringList& ArchiveYearFolders();

// What the data-folder operations need of the open client database. OpenDatabases' module
// provides the real one; tests give their own.
struct ClientDatabaseOps {
    std::function<void()> closeClientDatabase;    // closes dbClients and its recordsets
    std::function<void()> reopenClientDatabase;   // opens them again on gblDataPath, as start-up does
    // A consistent copy of the client database file `from` as `to` (the database engine's backup).
    std::function<Status(const QString& from, const QString& to)> copyClientDatabase;
    // Appends the old database's clients, sites and year-to-date rows to the database `newDatabase`.
    // A client whose name the new database already holds is skipped with its sites and rows; their
    // names come back in `skipped`. Fails as a whole when the clients cannot be appended.
    std::function<Status(const QString& newDatabase, QStringList& skipped)> appendClients;
};
ClientDatabaseOps& clientDatabaseOps();

// Makes an archive year folder ("<data folder>Archived Returns/2021 Returns"), with the archive folder
// above it, when missing, and keeps both private (mode 0700): archived e-files carry bank data.
Status makeArchiveYearFolder(const QString& archiveYearPath);
// The same for gblArchiveYearPath.
Status makeArchiveYearFolder();

// True when `folder` is the current data folder, however it is written (doubled separators, "." and "..",
// symbolic links).
bool isCurrentDataFolder(const QString& folder);

// The settings window's move to a new folder that holds no client database: creates the folder (one
// level), its archive folders, copies the client database and the archive files, and switches.
// On failure nothing is switched and the client database is usable again on the current folder.
Status MoveDataToNewFolder(const QString& newFolder);

// The folder the data-append window switches to (the settings window's field, ending in "/").
void setDataAppendTarget(const QString& newFolder);
QString dataAppendTarget();

// The data-append window's actions. Each switches to the target folder and asks for a restart.
void ChangePathOnly();
// Appends the clients first; a failed append is reported and nothing is switched (false).
bool ChangePathAndAddClients();

// gblDataPath, the archive folders, the stored DataPath and the settings file to `newFolder`;
// asks for a restart.
void SwitchDataFolder(const QString& newFolder);

}  // namespace vesk
