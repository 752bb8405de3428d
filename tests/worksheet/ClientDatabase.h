// A client database for the worksheet tests: the current layout made from the build's schema script
// in a test folder, seeded with clients whose fields the tests choose.
#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

#include "dao/Database.h"

namespace vesk::test {

// Makes `path` with the client database's current layout and opens it.
std::unique_ptr<dao::Database> makeClientDatabase(const QString& path);

// A single-site monthly e-file client paying by debit, with the fields a load reads; `fields`
// replaces or adds fields (a null QVariant stores Null).
QVariantMap sampleClient(const QString& name, const QVariantMap& fields = {});

// Inserts a Client row.
void addClient(dao::Database& db, const QVariantMap& fields);

}  // namespace vesk::test
