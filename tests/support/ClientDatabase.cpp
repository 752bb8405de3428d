// Databases for tests.
#include "support/ClientDatabase.h"

#include <QFile>
#include <QStringList>

#include "support/StagedFiles.h"
#include "support/TestFolder.h"

namespace vesk::test {

// The creating connection is a temporary that ends with its statement, so the script has run and
// that connection is gone before the file is opened again, read-write, with the caller's busy
// timeout.
std::unique_ptr<dao::Database> makeDatabase(const QString& path, const QString& scriptRelative, int busyTimeoutMs) {
    dao::Database::create(path)->executeScript(QString::fromUtf8(sourceFile(scriptRelative)));
    return dao::Database::open(path, dao::Access::ReadWrite, busyTimeoutMs);
}

// Hands back the very connection that created the file and ran the schema, so there is no second
// open and no busy timeout to choose.
std::unique_ptr<dao::Database> makeClientDatabase(const QString& path) {
    auto db = dao::Database::create(path);
    db->executeScript(QString::fromUtf8(sourceFile(QLatin1String(kClientSchema))));
    return db;
}

bool copyEmptyClientDatabase(const QString& path) { return copyStagedFile(QStringLiteral("empty/vesk_il.cdb"), path); }

void damageTablePages(const QString& path, const QString& table) {
    QList<qint64> pages;
    qint64 pageSize = 0;
    {
        // The block ends this connection before the file is overwritten beneath it.
        auto db = dao::Database::open(path);
        // In sqlite_master the indexes of a table carry its name in tbl_name too, so one query
        // finds them all. Views and triggers have root page 0, and page 1 holds the file header
        // and the schema; `> 1` leaves both out, which is why the file still opens.
        for (auto rs = db->openDynaset("SELECT rootpage FROM sqlite_master WHERE tbl_name = ? AND rootpage > 1", {table});
             !rs->eof(); rs->moveNext())
            pages << rs->value(0).toLongLong();
        pageSize = db->openDynaset("PRAGMA page_size")->value(0).toLongLong();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return;
    for (const qint64 page : pages) {
        // SQLite numbers pages from 1: with 4096-byte pages, page 5 starts at byte 16384.
        file.seek((page - 1) * pageSize);
        file.write(QByteArray(int(pageSize), char(0xA5)));
    }
}

ClientSetupValues setupValues(const QString& name) {
    ClientSetupValues v;
    v.ClientName = name;
    v.IBTNo = "1234-5678";
    v.MoQtrYrPayer = "Mo";
    v.PrepFlag = "UseDefault";
    v.FilingType = "Paper";
    v.TypeOfPmt = "Check";
    v.BankAcctType = "C";
    v.LocCode = "016-0001-1";
    v.GenRateX = "XRDCH.X";
    return v;
}

QVariantMap sampleClient(const QString& name, const QVariantMap& fields) {
    QVariantMap m{
        {"ClientName", name}, {"IBTNo", "12345678"}, {"KOB", "Grocery"}, {"Addr1", name},
        {"Addr2", "100 Main St"}, {"Addr3", "Springfield IL 62701"}, {"Addr4", "Springfield"}, {"Addr5", "IL 62701"},
        {"TransAddr1", "Attn: Owner"}, {"TransAddr2", "100 Main St"}, {"TransAddr3", "Springfield IL"},
        {"TransAddr4", ""}, {"TransAddr5", ""}, {"ClientPhone", "217-555-0100"}, {"MultiLoc", 0},
        {"LocCode", "083-0000-0"}, {"GenRateX", "XRDR.X"}, {"StClairMEDFlag", 0}, {"MoQtrYrPayer", "Mo"},
        {"PrepFlag", "UseDefault"}, {"ServiceDed", "  Service  "}, {"OtherDed1", ""}, {"OtherDed2", ""},
        {"FoodDefault", 0}, {"CancelGas", 1}, {"PrescriptDefault", 0}, {"ServicePersonDefault", 0},
        {"ST4Flag", 0}, {"ST14Default", 0}, {"ST8Default", 0}, {"AccelFlag", 0}, {"FuelHR4", 0},
        {"OtherHRDefault", 0}, {"E911Flag", "0"}, {"eFileSignCode", "123456"}, {"TaxPayerSigner", "Pat Owner"},
        {"TypeOfPmt", "Debit"}, {"FilingType", "eFile"}, {"BankRoutingNum", "071000013"},
        {"BankAcctNum", "123456789"}, {"BankAcctName", "Main Street Grocery"}, {"BankAcctType", "C"},
    };
    // insert() replaces the value under an existing key, so the caller's fields win: {"MultiLoc",
    // 1} takes the place of the 0 above. A new key becomes one more column in addClient's INSERT.
    for (auto it = fields.begin(); it != fields.end(); ++it) m.insert(it.key(), it.value());
    return m;
}

void addClient(dao::Database& db, const QVariantMap& fields) {
    QStringList names, marks;
    QVariantList values;
    // One pass fills the three lists, so the nth mark stands for the nth value. ClientName and KOB
    // give "(ClientName, KOB) VALUES (?, ?)". Names go into the SQL as text and must be real
    // columns; values are bound.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    db.execute(QStringLiteral("INSERT INTO Client (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")), values);
}

}  // namespace vesk::test
