// Database files over SQLite: opening, statements, transactions, attached files, copies and fields.
#include "dao/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

#include "dao/Connection.h"
#include "dao/Recordset.h"
#include "platform/IgnoreFailure.h"
#include "platform/WriteSteps.h"

#include <cstdio>

namespace vesk::dao {

using detail::quoteName;

namespace detail {

// The spelling returned is the stored one: asking for "client" gives "Client" if the table was
// made so. The lookup reads the main database's sqlite_master, so a table of an attached file is
// not found here.
QString tableName(Connection& connection, const QString& table) {
    Statement st = connection.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bindAll({table});
    return st.step() ? st.value(0).toString() : QString();
}

std::vector<FieldInfo> readTableFields(Connection& connection, const QString& table) {
    std::vector<FieldInfo> fields;
    Statement st = connection.prepare(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)"));
    st.bindAll({table});
    int keyColumns = 0;
    while (st.step()) {
        FieldInfo field = fieldFromDeclaredType(st.value(0).toString(), st.value(1).toString());
        field.notNull = st.value(2).toInt() != 0;
        // A single INTEGER PRIMARY KEY is the row's own number: an auto-number.
        field.autoNumber = st.value(3).toInt() == 1 && field.declaredType.compare("INTEGER", Qt::CaseInsensitive) == 0;
        keyColumns += st.value(3).toInt() > 0 ? 1 : 0;
        fields.push_back(field);
    }
    if (fields.empty()) throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(table));
    // pk is the column's place in the key, from 1. With a key of two columns they have 1 and 2,
    // and an INTEGER column in first place was marked above; the count of 2 takes the mark back,
    // as such a column is not the row's number.
    if (keyColumns > 1)
        for (FieldInfo& f : fields) f.autoNumber = false;
    return fields;
}

}  // namespace detail

namespace {

// Guards the names that attach() and detach() take: prior_2 passes, while 2prior and prior-2 are
// refused with 3001.
bool isPlainName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

Database::Database(std::shared_ptr<detail::Connection> connection) : connection_(std::move(connection)) {}

Database::~Database() { close(); }

// Never makes a file. A missing one gives 3024, one SQLite cannot open 3051, and one locked at the
// first read 3045; damage found by that read keeps its own number, 3049.
std::unique_ptr<Database> Database::open(const QString& path, Access access, int busyTimeoutMs) {
    if (!QFileInfo(path).isFile()) throw DaoError(err::kFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking between threads, so a connection and its
    // statements must not be used by two threads at once.
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    // Wrapped before rc is looked at, because a failed open usually returns a handle too and that
    // must be closed. The Connection's destructor does so after the message has been read from it.
    auto connection = std::make_shared<detail::Connection>(db, path, access == Access::ReadOnly);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DaoError(err::kCannotOpen, QStringLiteral("Couldn't open file '%1' (%2).").arg(path, message));
    }
    // Without extended codes SQLite reports only the general SQLITE_CONSTRAINT, and
    // Connection::error() could not tell a duplicate key (3022) or a null in a required field
    // (3314) from other constraints.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    std::unique_ptr<Database> database(new Database(connection));
    try {
        // The first read checks that the file is a database and that it can be read now.
        QString journal;
        {
            // The inner scope ends this read before the mode is changed below; SQLite does not
            // leave WAL while another statement of the connection is active.
            detail::Statement st = connection->prepare(QStringLiteral("PRAGMA journal_mode"));
            st.step();
            journal = st.value(0).toString();
        }
        if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 && access == Access::ReadWrite) {
            // Network folders lack the shared memory that WAL needs: the file goes back to a rollback journal.
            detail::Statement st = connection->prepare(QStringLiteral("PRAGMA journal_mode = DELETE"));
            st.step();
        }
        detail::Statement st = connection->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        st.step();
    } catch (const DaoError& e) {
        // A lock met while opening is reported as 3045 rather than the 3218 of later statements;
        // isInUse() accepts both. On every throw from here the file is closed as `database` goes
        // out of scope.
        if (e.number() == err::kCurrentlyLocked)
            throw DaoError(err::kFileInUse, QStringLiteral("'%1': ").arg(path) + QString::fromLatin1(kInUseText));
        throw;
    }
    return database;
}

std::unique_ptr<Database> Database::create(const QString& path) {
    if (QFileInfo::exists(path)) throw DaoError(err::kInvalidArgument, QStringLiteral("'%1' already exists.").arg(path));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Closed whatever the result, since a failed open may return a handle as well. The connection
    // that is kept comes from open(), with its usual setup and checks.
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) throw DaoError(err::kCannotOpen, QStringLiteral("Couldn't make file '%1'.").arg(path));
    // An empty file is a database to SQLite; one page makes it one to every reader.
    auto database = open(path);
    database->executeScript(QStringLiteral("PRAGMA user_version = 0; VACUUM;"));
    return database;
}

QString Database::path() const { return connection_->path(); }
bool Database::readOnly() const { return connection_->readOnly(); }
bool Database::isOpen() const { return connection_ && connection_->isOpen(); }
void Database::close() {
    if (connection_) connection_->close();
}
// The number changes when another connection commits to the file, not through this connection's
// own writes. Only two values read on the same connection can be compared.
long long Database::dataVersion() {
    detail::Statement st = connection_->prepare(QStringLiteral("PRAGMA data_version"));
    st.step();
    return st.value(0).toLongLong();
}

void Database::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(connection_->handle(), milliseconds); }
detail::Connection& Database::connection() const { return *connection_; }

std::unique_ptr<Recordset> Database::openTable(const QString& table, Access access) {
    std::unique_ptr<Recordset> rs(new Recordset(connection_, Recordset::Type::Table));
    rs->openTable(table, access == Access::ReadOnly);
    return rs;
}

std::unique_ptr<Recordset> Database::openDynaset(const QString& sql, const QVariantList& params,
                                                 const QString& updatableTable) {
    std::unique_ptr<Recordset> rs(new Recordset(connection_, Recordset::Type::Dynaset));
    rs->openDynaset(sql, params, updatableTable);
    return rs;
}

long long Database::execute(const QString& sql, const QVariantList& params, ExecuteMode mode) {
    QString text = sql.trimmed();
    if (mode == ExecuteMode::SkipBrokenRows) {
        static const QRegularExpression insert(QStringLiteral("^INSERT\\s+INTO\\s"),
                                               QRegularExpression::CaseInsensitiveOption);
        if (!insert.match(text).hasMatch())
            throw DaoError(err::kInvalidArgument, QStringLiteral("A partial append needs an INSERT INTO statement."));
        // "INSERT INTO Client ..." becomes "INSERT OR IGNORE INTO Client ...": a row that breaks a
        // unique, not-null or check constraint is left out and the rest go in. The rows left out
        // are missing from the count returned.
        text = QStringLiteral("INSERT OR IGNORE INTO ") + text.mid(insert.match(text).capturedLength());
    }
    detail::Statement st = connection_->prepare(text);
    st.bindAll(params);
    return st.run();
}

void Database::executeScript(const QString& sql) { connection_->exec(sql); }

void Database::attach(const QString& path, const QString& schema) {
    if (!isPlainName(schema)) throw DaoError(err::kInvalidArgument, QStringLiteral("Invalid argument."));
    if (!QFileInfo(path).isFile()) throw DaoError(err::kFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // The path is bound as a value, so a quote in a folder name needs no escaping; the schema name
    // is an identifier and cannot be treated so.
    detail::Statement st = connection_->prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteName(schema));
    st.bindAll({path});
    st.run();
}

void Database::detach(const QString& schema) {
    if (!isPlainName(schema)) throw DaoError(err::kInvalidArgument, QStringLiteral("Invalid argument."));
    connection_->exec(QStringLiteral("DETACH DATABASE ") + quoteName(schema));
}

// The outermost call takes the write lock at once, so a locked file shows here and not at some
// later write. Inner calls make savepoints named by depth: the second call, at depth 1, makes
// vesk_1. The depth goes up only after the statement succeeded.
void Database::beginTrans() {
    detail::Connection& c = *connection_;
    if (c.transactionDepth == 0)
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        c.exec(QStringLiteral("SAVEPOINT vesk_%1").arg(c.transactionDepth));
    ++c.transactionDepth;
}

// The inner commit at depth 2 releases vesk_1, the savepoint made at depth 1; only the outermost
// writes to the file. If COMMIT fails, the depth is unchanged and a rollback can still follow.
void Database::commitTrans() {
    detail::Connection& c = *connection_;
    if (c.transactionDepth == 0) throw DaoError(err::kInvalidArgument, QStringLiteral("Commit without a transaction."));
    if (c.transactionDepth == 1)
        c.exec(QStringLiteral("COMMIT"));
    else
        c.exec(QStringLiteral("RELEASE vesk_%1").arg(c.transactionDepth - 1));
    --c.transactionDepth;
}

void Database::rollback() {
    detail::Connection& c = *connection_;
    if (c.transactionDepth == 0) throw DaoError(err::kInvalidArgument, QStringLiteral("Rollback without a transaction."));
    // Counted down before any SQL runs, so the depth is right even if the statement below throws.
    // It also gives the savepoint's number: from depth 2 it becomes 1, for vesk_1.
    --c.transactionDepth;
    if (c.transactionDepth == 0) {
        // A failed statement may already have ended the transaction; the rollback is then a no-op.
        if (!sqlite3_get_autocommit(c.handle())) c.exec(QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint open; the RELEASE removes it, so
        // that the name is free for the next inner transaction.
        c.exec(QStringLiteral("ROLLBACK TO vesk_%1; RELEASE vesk_%1").arg(c.transactionDepth));
    }
}

int Database::transactionDepth() const { return connection_->transactionDepth; }

// The copy is made under a temporary name beside the target, so that the last step is a rename
// within one folder. Any failure before or at the rename removes the temporary file and leaves an
// older copy at `path` as it was.
void Database::copyTo(const QString& path) {
    const QString temporary = path + QStringLiteral(".vesk-copy");
    QFile::remove(temporary);
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", connection_->handle(), "main");
        if (backup) {
            do {
                // -1 asks for all remaining pages in one step. Busy and locked are not final for a
                // backup: it waits 50 ms and steps again. SQLITE_DONE, the mark of success, is
                // turned into SQLITE_OK below.
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        } else {
            // The reason the backup could not start is kept on the target connection, so it is
            // read before that is closed.
            rc = sqlite3_errcode(target);
        }
    }
    // Closed before the rename, so that no connection still holds the file under its temporary
    // name. This runs after a failed open too.
    sqlite3_close_v2(target);
    if (rc == SQLITE_OK) {
        // One rename replaces an older file in place: `path` is never missing nor half copied.
        writeStep("rename the database copy");
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0) return;
        rc = SQLITE_CANTOPEN;
    }
    QFile::remove(temporary);
    throw DaoError(err::kDiskOrNetwork, QStringLiteral("Could not copy the database to '%1' (%2).")
                                            .arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
}

bool Database::passesIntegrityCheck() {
    try {
        // The 1 ends the check at the first problem, as only yes or no is wanted. quick_check
        // leaves out comparing the indexes with their tables, which makes it faster than
        // integrity_check.
        detail::Statement st = connection_->prepare(QStringLiteral("PRAGMA quick_check(1)"));
        return st.step() && st.value(0).toString() == QLatin1String("ok");
    } catch (const DaoError& e) {
        // Pages the check cannot make sense of are damage; a lock or a network failure is not, and goes on.
        if (e.number() == err::kNotADatabase) return false;
        throw;
    }
}

bool Database::hasTable(const QString& table) { return !detail::tableName(*connection_, table).isEmpty(); }

std::vector<FieldInfo> Database::tableFields(const QString& table) {
    return detail::readTableFields(*connection_, table);
}

// Both names are compared with their case here, unlike in tableName(), so they must be given as
// stored. key = 1 leaves out the row number that SQLite appends to an index, and seqno gives the
// index's own column order.
QStringList Database::indexFields(const QString& table, const QString& index) {
    QStringList names;
    detail::Statement found = connection_->prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND name = ?"));
    found.bindAll({table, index});
    if (!found.step()) throw DaoError(err::kNotAnIndex, QStringLiteral("'%1' isn't an index in this table.").arg(index));
    detail::Statement st =
        connection_->prepare(QStringLiteral("SELECT name FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
    st.bindAll({index});
    while (st.step()) names << st.value(0).toString();
    return names;
}

void Database::addField(const QString& table, const QString& field, const QString& declaredType) {
    const QString exact = detail::tableName(*connection_, table);
    if (exact.isEmpty()) throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(table));
    // declaredType is put into the statement as SQL, so it may carry a DEFAULT. In a table with
    // rows SQLite adds a NOT NULL column only with a default that is not null. A field that exists
    // already comes back as 3191.
    connection_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteName(exact), quoteName(field), declaredType));
}

void Database::dropField(const QString& table, const QString& field) {
    const QString exact = detail::tableName(*connection_, table);
    if (exact.isEmpty()) throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(table));
    // Checked here so that a missing field gives 3265; SQLite's own "no such column" would be
    // mapped to 3061.
    if (findField(tableFields(exact), field) < 0)
        throw DaoError(err::kItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(field));
    connection_->exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteName(exact), quoteName(field)));
}

// SQLite has no statement that changes a column's type, so the table is made anew with an edited
// CREATE statement, filled from the old one and renamed. The statement is edited before the
// transaction starts, so a definition that cannot be parsed throws with nothing changed.
void Database::changeFieldType(const QString& table, const QString& field, const QString& declaredType) {
    const QString exact = detail::tableName(*connection_, table);
    if (exact.isEmpty()) throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(table));
    const std::vector<FieldInfo> fields = tableFields(exact);
    if (findField(fields, field) < 0)
        throw DaoError(err::kItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(field));

    QString createSql;
    QStringList others;  // indexes and triggers of the table, and every view, made again after the rebuild
    QStringList views;
    {
        // Read in full first, because dropping the table removes its indexes and triggers from the
        // schema. Entries without sql are the indexes SQLite makes for UNIQUE and PRIMARY KEY;
        // they return with the new table.
        detail::Statement st = connection_->prepare(QStringLiteral(
            "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"));
        while (st.step()) {
            const QString type = st.value(0).toString();
            if (type == QLatin1String("table") && st.value(1).toString() == exact) createSql = st.value(3).toString();
            else if (type == QLatin1String("view")) {
                views << st.value(1).toString();
                others << st.value(3).toString();
            } else if ((type == QLatin1String("index") || type == QLatin1String("trigger")) && st.value(2).toString() == exact)
                others << st.value(3).toString();
        }
    }
    // The field's definition: its name (bare, quoted or bracketed) followed by its type.
    const QString name = QRegularExpression::escape(field);
    // For field Code in "(ID INTEGER, Code TEXT(50) NOT NULL)", group 1 is ", Code " and group 2
    // is "TEXT(50)". Only group 2 is replaced, so NOT NULL stays. The leading bracket or comma
    // keeps a longer name that ends in Code from matching.
    const QRegularExpression definition(
        QStringLiteral("([(,]\\s*(?:\"%1\"|\\[%1\\]|`%1`|%1)\\s+)([A-Za-z]+(?:\\s*\\([^)]*\\))?)")
            .arg(name),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = definition.match(createSql);
    if (!match.hasMatch())
        throw DaoError(err::kInvalidArgument, QStringLiteral("Cannot change the type of field '%1'.").arg(field));
    QString newSql = createSql;
    // The match's offsets belong to createSql, so this comes before the header is replaced, which
    // would shift them.
    newSql.replace(match.capturedStart(2), match.capturedLength(2), declaredType);
    static const QRegularExpression header(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:\"(?:[^\"]|\"\")*\"|\\S+?)\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto head = header.match(newSql);
    if (!head.hasMatch()) throw DaoError(err::kInvalidArgument, QStringLiteral("Cannot rebuild table '%1'.").arg(exact));
    const QString rebuilt = QStringLiteral("vesk_rebuild");
    newSql.replace(0, head.capturedLength(), QStringLiteral("CREATE TABLE %1 (").arg(quoteName(rebuilt)));

    QStringList columns;
    bool rowidAlias = false;
    for (const FieldInfo& f : fields) {
        columns << quoteName(f.name);
        rowidAlias = rowidAlias || f.autoNumber;
    }
    // A field that is the row's own number carries it along in the column list. Otherwise rowid is
    // named explicitly, so that rows keep their numbers instead of being numbered afresh.
    const QString list = (rowidAlias ? QString() : QStringLiteral("rowid, ")) + columns.join(", ");

    // Inside a caller's transaction this is a savepoint, so a failure undoes this change alone and
    // the caller's earlier work remains.
    beginTrans();
    try {
        // The views must go first: once the old table is dropped a view on it no longer resolves,
        // and SQLite's RENAME checks the whole schema and would fail.
        for (const QString& view : views) connection_->exec(QStringLiteral("DROP VIEW ") + quoteName(view));
        connection_->exec(newSql);
        connection_->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoteName(rebuilt), list, quoteName(exact)));
        connection_->exec(QStringLiteral("DROP TABLE ") + quoteName(exact));
        connection_->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteName(rebuilt), quoteName(exact)));
        // Made again only now that the table has its real name, which their SQL refers to, and in
        // the order in which the schema listed them.
        for (const QString& sql : others) connection_->exec(sql);
        commitTrans();
    } catch (...) {
        rollback();
        throw;
    }
}

// Leaving the scope without commit(), by return or exception, undoes the work. The failure is
// absorbed because an exception that leaves a destructor ends the program.
Transaction::~Transaction() {
    if (done_) return;
    ignoreFailure<DaoError>("a transaction the engine already ended has nothing left to undo", [this] { db_.rollback(); });
}

void Transaction::commit() {
    db_.commitTrans();
    // Set only after the commit succeeded; if commitTrans() throws, the destructor still rolls
    // back.
    done_ = true;
}

}  // namespace vesk::dao
