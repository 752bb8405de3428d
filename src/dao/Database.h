// A database file opened shared: table recordsets, dynasets from SQL with bound parameters, statements,
// transactions, attached files, copies and field changes. Every failure throws DaoError.
#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "dao/DaoError.h"
#include "dao/Fields.h"

namespace vesk::dao {

namespace detail {
class Connection;
}
class Recordset;

enum class Access { ReadWrite, ReadOnly };

// How Execute treats rows that break a unique index or a required field.
enum class ExecuteMode {
    Whole,             // the statement takes effect whole or not at all (the engine's "fail on error")
    SkipBrokenRows,    // an INSERT appends the rows it can and skips the others (a partial append)
};

class Database {
public:
    // Milliseconds a statement waits for another connection's lock before it fails with 3218.
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Opens an existing database file shared. A missing file fails with 3024, a file that is not a
    // database (or is damaged) with 3049, a file locked past the busy timeout with 3045. The file is
    // kept in rollback-journal mode: several workstations share it over a network folder.
    static std::unique_ptr<Database> open(const QString& path, Access access = Access::ReadWrite,
                                          int busyTimeoutMs = kDefaultBusyTimeoutMs);
    // Makes a new, empty database file (for the build's tools and for tests: the program itself never
    // makes the client database). An existing file fails with 3001.
    static std::unique_ptr<Database> create(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool readOnly() const;
    bool isOpen() const;
    // Closes the file; recordsets opened on it fail with 3420 afterwards. An open transaction is rolled back.
    void close();
    void setBusyTimeout(int milliseconds);
    // A count that moves whenever another connection (another workstation, another program) has
    // committed a change to the database since it was last read; changes made through this connection
    // leave it. Throws DaoError when the database cannot be read.
    long long dataVersion();

    // A table-type recordset on `table`, standing on its first row (in stored order until an index is set).
    std::unique_ptr<Recordset> openTable(const QString& table, Access access = Access::ReadWrite);
    // A dynaset on the rows of `sql`, a SELECT whose parameters (?) are bound to `params`, standing on
    // its first row. With `updatableTable` empty it is read-only; otherwise the SELECT reads from that
    // table (joined as it likes) and AddNew, Edit and Delete write rows of that table. The SQL must
    // not carry outside text: every value goes through `params`.
    std::unique_ptr<Recordset> openDynaset(const QString& sql, const QVariantList& params = {},
                                           const QString& updatableTable = {});

    // Runs an UPDATE, INSERT or DELETE with bound parameters; returns the rows it affected.
    long long execute(const QString& sql, const QVariantList& params = {}, ExecuteMode mode = ExecuteMode::Whole);
    // Runs a script of statements without parameters (a schema script of the repository).
    void executeScript(const QString& sql);

    // Makes another database file reachable as `schema` (a plain name) in statements; the path is bound.
    void attach(const QString& path, const QString& schema);
    void detach(const QString& schema);

    // Workspace transactions; nested ones are savepoints. Writes lock the file from beginTrans on.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionDepth() const;

    // Copies the whole database to `path` through SQLite's backup API (a consistent copy while other
    // connections use the file), written beside it under a temporary name and then renamed.
    void copyTo(const QString& path);

    // Reads every page of the file and checks its structure (the engine's quick check): false for a
    // damaged file. A lock held past the busy timeout fails with 3218, as any read does.
    bool passesIntegrityCheck();

    // The schema.
    bool hasTable(const QString& table);
    std::vector<FieldInfo> tableFields(const QString& table);
    // Names of the fields an index covers, in order; expressions give an empty name.
    QStringList indexFields(const QString& table, const QString& index);
    // Appends a field at the end of the table (Null in every row). An existing name fails with 3191.
    void addField(const QString& table, const QString& field, const QString& declaredType);
    // Deletes a field and its values. Fails when the field is missing or belongs to an index.
    void dropField(const QString& table, const QString& field);
    // Changes a field's declared type (to widen a text field), keeping its place, values, the table's
    // indexes and the views that read it. Runs in one savepoint.
    void changeFieldType(const QString& table, const QString& field, const QString& declaredType);

    detail::Connection& connection() const;

private:
    explicit Database(std::shared_ptr<detail::Connection> connection);
    std::shared_ptr<detail::Connection> connection_;
};

// A transaction that rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.beginTrans(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace vesk::dao
