// The layouts of the client database vesk_il.cdb: the probe that tells the current layout from an
// older one, and the upgrade that brings an older one to the current layout in place.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "dao/Database.h"
#include "platform/Status.h"

namespace vesk {

// Width of eFileSignCode: it holds the protected form of a six-digit code.
inline constexpr int kSignCodeFieldWidth = 120;

// The field lists of the layouts, in their stored order.
namespace client_layout {
const QStringList& clientUpgradeFields();       // the nine fields the upgrade appends to Client
const QStringList& earliestSiteFields();        // the 41 per-site fields of the earliest layout
const QStringList& intermediateScheduleA();     // the 41 Schedule A fields of the intermediate layout
const QStringList& scheduleB();                 // the 10 Schedule B fields
const QStringList& currentScheduleA();          // the 42 Schedule A fields of the current layout
const QStringList& currentSiteFields();         // every field of ST2Sites in the current layout
}  // namespace client_layout

// One change of the upgrade.
struct SchemaChange {
    enum class Kind { AddField, DropField, WidenField };
    Kind kind;
    QString table;
    QString field;
    QString declaredType;  // AddField and WidenField
    bool operator==(const SchemaChange&) const = default;
};

// The upgrade's changes that apply to this database, read from its schema; empty when the layout is
// current. Fails with the engine's error when the schema cannot be read (a locked file) or the
// table ST2Sites is missing (3011).
std::vector<SchemaChange> clientSchemaChanges(dao::Database& dbClients);

// True when the client database has the current layout. A database that cannot be read (locked,
// damaged) or lacks ST2Sites is not taken for an older layout: the engine's error goes to the caller.
bool IsDatabaseSchemaCurrent(dao::Database& dbClients);

// Brings an older client database to the current layout: the changes that apply, in one transaction.
// A change the engine refuses (a field in an index) is skipped; a real failure (locked, disk, damage)
// rolls everything back and is returned, so no table is left half rebuilt. Never throws.
Status UpgradeDatabaseSchema(dao::Database& dbClients);

// The client list's own index: the list's columns in its order, so that the list is read from the
// index alone rather than by looking up each client's row. Made in a database that lacks it (an older
// one); a database that cannot take it now (read-only, locked, an odd layout) is read without it, as
// every version of the program reads and writes the database with or without it. Never throws.
void AddClientListIndex(dao::Database& dbClients);

}  // namespace vesk
