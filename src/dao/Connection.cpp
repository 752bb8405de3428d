// The SQLite connection behind a Database: statement cache, binding and error mapping.
#include "dao/Connection.h"

#include <sqlite3.h>

namespace vesk::dao::detail {

// A moved-from statement holds null and does nothing here, so a prepared statement is given back
// once. The cached kind returns to its connection: leaving inUse_ is what lets the next prepare()
// of the same text take it again.
Statement::~Statement() {
    if (!stmt_) return;
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
    // sqlite3_reset reports the last step's error a second time; step() has already thrown it, so
    // the result is not looked at.
    sqlite3_reset(stmt_);
    // A reset keeps the bound values. Without this call a parameter left unbound in the next use
    // would quietly take the value of this one.
    sqlite3_clear_bindings(stmt_);
    connection_->inUse_.remove(stmt_);
}

// The variant's own type picks the storage class: true is stored as the integer 1, 2.5 as a real,
// a QByteArray as a blob, and a type without a case of its own as the UTF-8 text of its
// toString().
void Statement::bind(int position, const QVariant& value) {
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed
            // because `bytes` is gone before the statement is stepped.
            rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, position, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK) connection_->fail(rc, QStringLiteral("bind"));
}

void Statement::bindAll(const QVariantList& values) {
    // SQLite reads an unbound parameter as NULL without complaint, so a list of the wrong length
    // is refused before anything is bound.
    if (values.size() != sqlite3_bind_parameter_count(stmt_))
        throw DaoError(err::kTooFewParameters,
                       QStringLiteral("Expected %1 parameters.").arg(sqlite3_bind_parameter_count(stmt_)));
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement's text goes along as the error's context. SQLite's message is read inside this
    // call, before the destructor resets the statement.
    connection_->fail(rc, QString::fromUtf8(sqlite3_sql(stmt_)));
}

// The count is the connection's, for the last INSERT, UPDATE or DELETE it completed. After a
// statement of another kind, such as ATTACH, it is still that of an earlier one. Rows changed by
// triggers are not in it.
long long Statement::run() {
    while (step()) {
    }
    return sqlite3_changes64(connection_->handle());
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

// The switch follows the storage class of this row's value, not the column's declared type, so one
// column can give a number in one row and text in the next. NULL comes back as an invalid
// QVariant.
QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_TEXT: {
        // The text is asked for before its length, so that the length is that of the UTF-8 form.
        // Passing the length keeps text with a zero byte in it whole.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt_, column)));
    }
    default:
        return QVariant();
    }
}

QByteArrayView Statement::utf8(int column, QByteArray& scratch) const {
    // The column's value read once (a hundred thousand rows make the column calls count); the value is
    // used by this thread only, as the connection is.
    sqlite3_value* v = sqlite3_column_value(stmt_, column);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) return {};
    // The engine's own text of an integer is the one value().toString() gives; a real number or a
    // blob goes through the value.
    if (type != SQLITE_TEXT && type != SQLITE_INTEGER) {
        // Here the returned view points into `scratch`, so it lasts until the caller changes or
        // reuses that buffer.
        scratch = value(column).toString().toUtf8();
        return scratch;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArrayView(text, sqlite3_value_bytes(v));
}

Connection::Connection(sqlite3* db, QString path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

Connection::~Connection() { close(); }

sqlite3* Connection::handle() const {
    if (!db_) throw DaoError(err::kObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return db_;
}

void Connection::close() {
    if (!db_) return;
    // The cached statements go first: sqlite3_close_v2 keeps the connection alive for as long as a
    // statement of it is left. inUse_ holds only pointers that are also in cache_, so it needs no
    // finalizing of its own.
    for (sqlite3_stmt* stmt : std::as_const(cache_)) sqlite3_finalize(stmt);
    cache_.clear();
    inUse_.clear();
    // An open transaction is rolled back by closing, as the engine did.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    transactionDepth = 0;
}

// The exact text is the key, so two spellings that differ by one space are two entries. Entries
// stay until close(); values therefore belong in parameters, since text with values written into
// it would add an entry for each new value.
Statement Connection::prepare(const QString& sql) {
    sqlite3* db = handle();
    auto it = cache_.find(sql);
    const bool busy = it != cache_.end() && inUse_.contains(it.value());
    if (it != cache_.end() && !busy) {
        inUse_.insert(it.value());
        return Statement(*this, it.value(), false);
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long, which is not so
    // for the one-use kind. Only the first statement of the text is compiled, as no tail pointer
    // is passed; scripts go through exec().
    const int rc = sqlite3_prepare_v3(db, text.constData(), int(text.size()), busy ? 0 : SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    // Text of only spaces or comments prepares without an error and yields no statement.
    if (!stmt) throw DaoError(err::kSyntaxError, QStringLiteral("Empty statement."));
    // The same text while its cached statement is in use (a nested read): a statement of its own.
    if (busy) return Statement(*this, stmt, true);
    cache_.insert(sql, stmt);
    inUse_.insert(stmt);
    return Statement(*this, stmt, false);
}

void Connection::exec(const QString& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
    // Freed before fail() can throw. The message is not lost, because error() reads it from the
    // connection.
    sqlite3_free(message);
    if (rc != SQLITE_OK) fail(rc, sql);
}

DaoError Connection::error(int rc, const QString& context) const {
    // sqlite3_errmsg describes the latest call on the connection, so the error must be built
    // before another call is made. Without a handle only the general text for the code is left.
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString text = context.isEmpty() ? message : message + QStringLiteral(" (") + context + ')';
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff gives
    // 19, SQLITE_CONSTRAINT. The cases inside that need the finer reason compare the whole rc.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return DaoError(err::kDuplicateKey,
                            QStringLiteral("The changes you requested to the table were not successful because "
                                           "they would create duplicate values in the index, primary key, or "
                                           "relationship. ") + text);
        if (rc == SQLITE_CONSTRAINT_NOTNULL) return DaoError(err::kFieldCannotBeNull, text);
        return DaoError(err::kReserved, text);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Another workstation (or a backup tool) holds the file past the busy timeout: nothing is wrong
        // with the file, and the same command succeeds once the lock is gone.
        return DaoError(err::kCurrentlyLocked, QString::fromLatin1(kInUseText));
    case SQLITE_READONLY:
        return DaoError(err::kReadOnly, QStringLiteral("Cannot update. Database or object is read-only. ") + text);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return DaoError(err::kNotADatabase,
                        QStringLiteral("Unrecognized database format '%1'. ").arg(path_) + text);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return DaoError(err::kDiskOrNetwork, QStringLiteral("Disk or network error. ") + text);
    case SQLITE_FULL:
        return DaoError(err::kDiskFull, QStringLiteral("Not enough space on disk. ") + text);
    // SQLite uses this one code for missing tables, missing columns and bad syntax alike, so only
    // its English message tells them apart. Wording that matches none of these tests becomes 3000.
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")))
            return DaoError(err::kInputTableNotFound, text);
        if (message.startsWith(QLatin1String("no such column")))
            return DaoError(err::kTooFewParameters, text);
        if (message.startsWith(QLatin1String("duplicate column name")))
            return DaoError(err::kFieldAlreadyExists, text);
        if (message.contains(QLatin1String("syntax error")))
            return DaoError(err::kSyntaxError, text);
        return DaoError(err::kReserved, text);
    default:
        return DaoError(err::kReserved, text);
    }
}

void Connection::fail(int rc, const QString& context) const { throw error(rc, context); }

QString quoteName(const QString& name) {
    QString quoted = name;
    quoted.replace('"', QLatin1String("\"\""));
    return '"' + quoted + '"';
}

}  // namespace vesk::dao::detail
