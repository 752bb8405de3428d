// The door tables' own helpers.
#include "roads/MainDoorKit.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "core/Databases.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"

namespace vesk::test {

// Reads the disk afresh on each call, so a test takes one state before a row and one after, and
// compares them with == or changes().
DiskState diskState() {
    DiskState s;
    const QString data = fixedPaths().defaultDataFolder;
    {
        const auto db = dao::Database::open(data + QLatin1String(kClientDatabaseFile), dao::Access::ReadOnly);
        // Sorted by name because the row lists are compared in order.
        const auto rows = db->openDynaset(QStringLiteral("SELECT * FROM Client ORDER BY ClientName"));
        s.clientRows = rows->joinedTexts(int(rows->fields().size()), '|');
    }
    const QString home = fixedPaths().home;
    for (const QString& folder : {data, fixedPaths().pdfFolder}) {
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            // The database file is compared by its rows; its journal comes and goes with each write.
            if (path.endsWith(QLatin1String(kClientDatabaseFile)) || path.endsWith(QLatin1String("-journal"))) continue;
            QFile f(path);
            // A file that can't be opened fails the test but doesn't stop the walk; it goes in
            // with empty bytes.
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            // The key is the path with the home folder's length cut off its front, so both folders
            // must lie below home.
            s.files.insert(path.mid(home.size()), f.readAll());
        }
    }
    return s;
}

// Rows have no key here and are matched as whole texts, so one edited row is told twice, as gone
// and as new. Equal states give an empty string.
QString changes(const DiskState& before, const DiskState& after) {
    QStringList said;
    for (const QString& row : before.clientRows)
        if (!after.clientRows.contains(row)) said << QStringLiteral("row changed or gone: ") + row.left(60);
    for (const QString& row : after.clientRows)
        if (!before.clientRows.contains(row)) said << QStringLiteral("row new or changed: ") + row.left(60);
    for (auto it = before.files.begin(); it != before.files.end(); ++it) {
        if (!after.files.contains(it.key())) said << QStringLiteral("file gone: ") + it.key();
        else if (after.files.value(it.key()) != it.value()) said << QStringLiteral("file changed: ") + it.key();
    }
    // Files are matched by path, and changed bytes were told above, so only new paths are left.
    for (auto it = after.files.begin(); it != after.files.end(); ++it)
        if (!before.files.contains(it.key())) said << QStringLiteral("file new: ") + it.key();
    return said.join(QLatin1String("; "));
}

}  // namespace vesk::test
