// Databases for the data access tests: made in a test's temporary folder from a script of the tree.
#pragma once

#include <QString>
#include <memory>

#include "dao/Database.h"

namespace vesk::test {

// Makes `path` from the SQL script at `scriptRelative` (below the source tree) and opens it.
std::unique_ptr<dao::Database> makeDatabase(const QString& path, const QString& scriptRelative,
                                            int busyTimeoutMs = dao::Database::kDefaultBusyTimeoutMs);

// The current layout of the client database, from the schema script the build uses.
inline const char kClientSchema[] = "data/clientdb/vesk_il.sql";
inline const char kEarliestLayout[] = "tests/dao/fixtures/earliest_layout.sql";
inline const char kIntermediateLayout[] = "tests/dao/fixtures/intermediate_layout.sql";

}  // namespace vesk::test
