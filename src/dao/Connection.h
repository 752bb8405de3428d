// The SQLite connection behind a Database and its recordsets: a cache of prepared statements that are
// always reset after use (so no statement or read transaction stays open between calls), value
// binding, and the mapping of SQLite's result codes to the engine's numbered errors.
#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "dao/DaoError.h"
#include "dao/Fields.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vesk::dao::detail {

class Connection;

// One use of a cached prepared statement. Reset and cleared when it goes out of scope, which ends
// the statement's read of the database.
class Statement {
public:
    Statement(Connection& connection, sqlite3_stmt* stmt, bool owned)
        : connection_(&connection), stmt_(stmt), owned_(owned) {}
    Statement(Statement&& other) noexcept : connection_(other.connection_), stmt_(other.stmt_), owned_(other.owned_) {
        other.stmt_ = nullptr;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bind(int position, const QVariant& value);  // positions count from 1
    void bindAll(const QVariantList& values);
    // Runs to the next row: true when a row is there, false when the statement is done.
    bool step();
    // Runs the statement to its end; returns the rows it changed.
    long long run();
    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    // The column's value as UTF-8 text, as value().toString() gives it: the engine's own bytes where it
    // holds the value so (valid until the next step), else converted into `scratch`.
    QByteArrayView utf8(int column, QByteArray& scratch) const;

private:
    Connection* connection_;
    sqlite3_stmt* stmt_;
    bool owned_;  // a statement made for one use because the cached one is in use: finalized at the end
};

class Connection {
public:
    Connection(sqlite3* db, QString path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    bool isOpen() const { return db_ != nullptr; }
    // The open handle; throws 3420 when the database was closed.
    sqlite3* handle() const;
    void close();

    // A prepared statement for `sql`, kept for later uses of the same text.
    Statement prepare(const QString& sql);
    // Runs statements that take no parameters (schema scripts, transaction control).
    void exec(const QString& sql);

    // The engine error for a failed SQLite call.
    DaoError error(int rc, const QString& context) const;
    [[noreturn]] void fail(int rc, const QString& context) const;

    int transactionDepth = 0;

private:
    sqlite3* db_;
    QString path_;
    bool readOnly_;
    friend class Statement;
    QHash<QString, sqlite3_stmt*> cache_;
    QSet<sqlite3_stmt*> inUse_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// The exact name of a table (found without regard to case); empty when there is none.
QString tableName(Connection& connection, const QString& table);
// The table's fields in their stored order; 3011 when there is no such table.
std::vector<vesk::dao::FieldInfo> readTableFields(Connection& connection, const QString& table);

// Quotes an identifier for SQL ("a""b"); table and field names never reach SQL any other way.
QString quoteName(const QString& name);

}  // namespace vesk::dao::detail
