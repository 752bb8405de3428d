// Adding one data folder's clients to another folder's client database.
#pragma once

#include <QString>
#include <QStringList>

#include "dao/Database.h"
#include "platform/Status.h"

namespace vesk {

// Appends the clients of `dbClients` with their sites and year-to-date rows to the client database
// at `newDatabase`, in one transaction. A client whose name the new database already holds is left
// out with its sites and rows (their names come back in `skipped`); year-to-date rows get new
// numbers; signature codes are protected again with the new folder's key. Fails as a whole, with
// nothing appended, when the clients cannot be appended (an older or damaged new database).
Status AppendClientDatabase(dao::Database& dbClients, const QString& newDatabase, QStringList& skipped);

}  // namespace vesk
