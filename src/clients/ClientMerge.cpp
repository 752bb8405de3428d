// The client append of a data-folder merge.
#include "clients/ClientMerge.h"

#include <QSet>

#include "clients/ClientRecord.h"
#include "dao/Recordset.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

// The schema name under which the new database is attached. The SQL below that spells out target.
// relies on this same value.
constexpr char kTarget[] = "target";

// Keeps the spelling the source table uses. Callers lower-case a name before looking it up in the
// set from targetFieldNames.
QStringList fieldNames(dao::Database& db, const QString& table) {
    QStringList names;
    for (const dao::FieldInfo& f : db.tableFields(table)) names << f.name;
    return names;
}

// The names the target table has, as SQLite sees tables of an attached file.
QSet<QString> targetFieldNames(dao::Database& db, const QString& table) {
    // Names are stored in lower case because SQLite matches column names without regard to case.
    QSet<QString> names;
    auto rs = db.openDynaset(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, QLatin1String(kTarget)});
    for (; !rs->eof(); rs->moveNext()) names.insert(rs->value(0).toString().toLower());
    return names;
}

// Quoting lets a field name hold a space or be an SQL keyword: ClientName and State become
// "ClientName", "State".
QString quoted(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << QLatin1Char('"') + n + QLatin1Char('"');
    return out.join(QStringLiteral(", "));
}

// Appends the rows of `table` that belong to clients the target did not have. Fields are matched by
// name; `leaveOut` are not copied (numbers the target gives anew).
void appendRows(dao::Database& db, const QString& table, const QStringList& fields) {
    // The same list names the columns to fill and those to read, so values pair up by name even
    // when the two tables order their columns differently.
    const QString cols = quoted(fields);
    db.execute(QStringLiteral("INSERT INTO %1.\"%2\" (%3) SELECT %3 FROM main.\"%2\" WHERE ClientName IN (SELECT ClientName FROM temp.MergedClients)")
                   .arg(QLatin1String(kTarget), table, cols),
               {}, dao::ExecuteMode::SkipBrokenRows);
}

}  // namespace

// Both keys are read first, the new one over a separate connection that is closed before the file
// is attached. A failure there returns with nothing attached.
Status AppendClientDatabase(dao::Database& dbClients, const QString& newDatabase, QStringList& skipped) {
    skipped.clear();
    QByteArray oldKey, newKey;
    try {
        oldKey = DataFolderKey(dbClients);
        auto target = dao::Database::open(newDatabase);
        newKey = DataFolderKey(*target);
        target->close();
    } catch (const dao::DaoError& e) {
        return Status::error(e.description());
    }

    // Set only once attach has succeeded, so the handler detaches nothing that was never attached.
    bool attached = false;
    try {
        dbClients.attach(newDatabase, QLatin1String(kTarget));
        attached = true;
        const QStringList clientFields = fieldNames(dbClients, QStringLiteral("Client"));
        const QSet<QString> targetClient = targetFieldNames(dbClients, QStringLiteral("Client"));
        // One missing Client field fails the whole merge, before the transaction starts. Fields
        // that only the target has are not checked; the insert leaves them at their defaults.
        for (const QString& f : clientFields) {
            if (!targetClient.contains(f.toLower()))
                throw dao::DaoError(dao::err::kTooFewParameters,
                                    QStringLiteral("The client database of the new Data Path has no field %1.").arg(f));
        }
        dao::Transaction tx(dbClients);
        // The list of new clients is fixed before any row is copied, since afterwards the target
        // would hold them all. With A, B and C here and B in the target, it holds A and C.
        dbClients.executeScript(QStringLiteral(
            "DROP TABLE IF EXISTS temp.MergedClients;"
            "CREATE TEMP TABLE MergedClients (ClientName TEXT COLLATE NOCASE PRIMARY KEY);"
            "INSERT INTO temp.MergedClients SELECT ClientName FROM main.Client "
            "WHERE ClientName NOT IN (SELECT ClientName FROM target.Client);"));
        // Must also run before the append, or the clients just copied would be reported as
        // skipped.
        auto both = dbClients.openDynaset(QStringLiteral(
            "SELECT ClientName FROM main.Client WHERE ClientName IN (SELECT ClientName FROM target.Client) ORDER BY ClientName"));
        for (; !both->eof(); both->moveNext()) skipped << both->value(0).toString();

        appendRows(dbClients, QStringLiteral("Client"), clientFields);

        // Sites and year-to-date rows: a table the new database cannot take is left out, as the merge always did.
        const QStringList siteFields = fieldNames(dbClients, QStringLiteral("ST2Sites"));
        const QSet<QString> targetSites = targetFieldNames(dbClients, QStringLiteral("ST2Sites"));
        // One field missing in the target leaves out all site rows, while the clients are still
        // merged.
        bool sitesFit = true;
        for (const QString& f : siteFields) sitesFit = sitesFit && targetSites.contains(f.toLower());
        if (sitesFit) {
            ignoreFailure<dao::DaoError>("a site table the new database cannot take is left out",
                                         [&] { appendRows(dbClients, QStringLiteral("ST2Sites"), siteFields); });
        }
        // These fields are not compared beforehand: one the target lacks makes the insert fail,
        // and that failure is ignored.
        QStringList ytdFields = fieldNames(dbClients, QStringLiteral("YTDSum"));
        ytdFields.removeAll(QStringLiteral("RecordNum"));  // the new database numbers them
        ignoreFailure<dao::DaoError>("a year-to-date table the new database cannot take is left out",
                                     [&] { appendRows(dbClients, QStringLiteral("YTDSum"), ytdFields); });

        // Signature codes were protected with the old folder's key.
        auto codes = dbClients.openDynaset(QStringLiteral(
            "SELECT ClientName, eFileSignCode FROM main.Client WHERE eFileSignCode IS NOT NULL "
            "AND ClientName IN (SELECT ClientName FROM temp.MergedClients)"));
        // Runs after the Client append, which copied the codes still under the old key. It reads
        // main and updates target, so the rows being walked do not change.
        for (; !codes->eof(); codes->moveNext()) {
            const Unprotected code = UnprotectSignCode(oldKey, codes->value(1));
            if (!code.ok()) continue;  // unreadable in the old folder too: left as it was
            dbClients.execute(QStringLiteral("UPDATE target.Client SET eFileSignCode = ? WHERE ClientName = ?"),
                              {ProtectSignCode(newKey, code.text), codes->value(0)});
        }
        dbClients.executeScript(QStringLiteral("DROP TABLE temp.MergedClients;"));
        tx.commit();
        // SQLite cannot detach a database while a transaction is using it, so this follows the
        // commit.
        dbClients.detach(QLatin1String(kTarget));
        return Status::ok();
    } catch (const dao::DaoError& e) {
        // The transaction object went out of scope before this handler runs, so the detach comes
        // after its end here too.
        if (attached) {
            ignoreFailure<dao::DaoError>("the merge's own failure is the one reported",
                                         [&] { dbClients.detach(QLatin1String(kTarget)); });
        }
        // Names may have been gathered before the failure; the caller gets them only with success.
        skipped.clear();
        return Status::error(e.description());
    }
}

}  // namespace vesk
