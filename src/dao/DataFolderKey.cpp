// The data folder's key and carrying signature codes between client databases.
#include "dao/DataFolderKey.h"

#include "dao/Connection.h"
#include "dao/Recordset.h"
#include "platform/DataProtection.h"

namespace vesk::dao {

namespace {

QString qualified(const QString& schema, const char* table) {
    return detail::quoteName(schema) + '.' + QString::fromLatin1(table);
}

// Looked up first because selecting from a missing table would throw, while a database without a
// key is an ordinary case that readDataFolderKey answers with an empty array.
bool hasKeyTable(Database& db, const QString& schema) {
    auto rs = db.openDynaset(QStringLiteral("SELECT count(*) FROM %1 WHERE type = 'table' AND name = 'DataFolderKey'")
                                 .arg(qualified(schema, "sqlite_master")));
    return rs->value(0).toInt() > 0;
}

}  // namespace

QByteArray readDataFolderKey(Database& db, const QString& schema) {
    if (!hasKeyTable(db, schema)) return QByteArray();
    auto rs = db.openDynaset(
        QStringLiteral("SELECT ProtectionKey FROM %1 WHERE KeyID = 1").arg(qualified(schema, "DataFolderKey")));
    const QByteArray key = rs->hasCurrent() ? rs->value(0).toByteArray() : QByteArray();
    // A stored key of another length counts as no key at all, so carrySignCodes then replaces it.
    return key.size() == 32 ? key : QByteArray();
}

int carrySignCodes(Database& db, const QString& schema) {
    const QByteArray source = readDataFolderKey(db);
    if (source.isEmpty()) return 0;  // no code of the main database is protected
    // The transaction begins before the target's key is read, so that the key read, the codes
    // rewritten with it and a key newly stored belong to one unit. An early exit by exception
    // undoes them all.
    Transaction transaction(db);
    QByteArray target = readDataFolderKey(db, schema);
    if (target.isEmpty()) {
        db.executeScript(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (KeyID INTEGER PRIMARY KEY CHECK (KeyID = 1), "
                                        "ProtectionKey BLOB NOT NULL)")
                             .arg(qualified(schema, "DataFolderKey")));
        // The appended codes are already protected with the source key, so storing that key is
        // enough and no code is rewritten, hence the result 0. OR REPLACE covers a row 1 whose key
        // had the wrong length.
        db.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (KeyID, ProtectionKey) VALUES (1, ?)")
                       .arg(qualified(schema, "DataFolderKey")),
                   {source});
        transaction.commit();
        return 0;
    }
    int carried = 0;
    // With equal keys the codes can be read there as they are, and 0 is returned.
    if (target != source) {
        auto rows = db.openDynaset(QStringLiteral("SELECT rowid, eFileSignCode FROM %1 WHERE eFileSignCode LIKE 'dp1:%'")
                                       .arg(qualified(schema, "Client")));
        for (; rows->hasCurrent(); rows->moveNext()) {
            const QString stored = rows->value(1).toString();
            // A code the target's key opens needs no work, be it the target's own or one carried
            // before. A second run therefore changes nothing.
            if (unprotectWithKey(target, stored).ok()) continue;
            const Unprotected code = unprotectWithKey(source, stored);
            if (!code.ok()) continue;  // neither key opens it: left as it was
            const QString again = protectWithKey(target, code.text);
            // An empty result means the code could not be protected again; the stored form is kept
            // rather than overwritten with nothing.
            if (again.isEmpty()) continue;
            db.execute(QStringLiteral("UPDATE %1 SET eFileSignCode = ? WHERE rowid = ?").arg(qualified(schema, "Client")),
                       {again, rows->value(0)});
            ++carried;
        }
    }
    transaction.commit();
    return carried;
}

}  // namespace vesk::dao
