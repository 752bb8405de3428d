// Databases for the data access tests.
#include "DaoFixtures.h"

#include "support/TestFolder.h"

namespace vesk::test {

std::unique_ptr<dao::Database> makeDatabase(const QString& path, const QString& scriptRelative, int busyTimeoutMs) {
    dao::Database::create(path)->executeScript(QString::fromUtf8(sourceFile(scriptRelative)));
    return dao::Database::open(path, dao::Access::ReadWrite, busyTimeoutMs);
}

}  // namespace vesk::test
