// The data folder's key for the taxpayers' signature codes, kept in table DataFolderKey of the client
// database, and carrying codes from one client database into another (the data-folder merge), whose
// key differs.
#pragma once

#include <QByteArray>
#include <QString>

#include "dao/Database.h"

namespace vesk::dao {

// The key of the database `schema` ("main", or the name an attached file was given); empty when the
// database has none yet.
QByteArray readDataFolderKey(Database& db, const QString& schema = QStringLiteral("main"));

// After the clients of the main database were appended into the attached database `schema`: makes
// their signature codes readable there. A database without a key takes the main one's; otherwise each
// code that only the main key opens is protected again with the attached database's key. Returns the
// codes protected again.
int carrySignCodes(Database& db, const QString& schema);

}  // namespace vesk::dao
