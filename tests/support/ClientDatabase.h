// Databases for tests, made in a test's temporary folder: the client database's current layout from the
// build's schema script (or an older layout from a fixture script), or a copy of the staged empty client
// database; seeded with clients whose fields the tests choose.
#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

#include "clients/ClientRecord.h"
#include "dao/Database.h"

namespace vesk::test {

// The current layout of the client database, from the schema script the build uses.
inline const char kClientSchema[] = "data/clientdb/vesk_il.sql";
inline const char kEarliestLayout[] = "tests/dao/fixtures/earliest_layout.sql";
inline const char kIntermediateLayout[] = "tests/dao/fixtures/intermediate_layout.sql";

// Makes `path` from the SQL script at `scriptRelative` (below the source tree) and opens it.
std::unique_ptr<dao::Database> makeDatabase(const QString& path, const QString& scriptRelative,
                                            int busyTimeoutMs = dao::Database::kDefaultBusyTimeoutMs);

// Makes `path` with the client database's current layout and opens it.
std::unique_ptr<dao::Database> makeClientDatabase(const QString& path);

// Copies the staged empty client database (the one the installer step gives a new data folder) to
// `path`, writable by the owner. False when it could not be copied.
bool copyEmptyClientDatabase(const QString& path);

// Overwrites the first page of `table` and of each of its indexes in the database file with bytes that are
// no page, as a disk or a copy that went wrong leaves a file: it still opens, and fails its check.
void damageTablePages(const QString& path, const QString& table);

// A single-site monthly e-file client paying by debit, with the fields a load reads; `fields`
// replaces or adds fields (a null QVariant stores Null).
QVariantMap sampleClient(const QString& name, const QVariantMap& fields = {});

// What the client setup window gives for a single-site monthly client filing on paper and paying by
// check, located in Chicago; a test sets what it is about on top.
ClientSetupValues setupValues(const QString& name);

// Inserts a Client row.
void addClient(dao::Database& db, const QVariantMap& fields);

}  // namespace vesk::test
