// Recordsets over SQLite: table recordsets read at each move; dynasets keep the rows of their query.
#include "dao/Recordset.h"

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "dao/Connection.h"
#include "dao/DaoError.h"

namespace vesk::dao {

using detail::quoteName;

namespace {

// Gives record-at-a-time reading and writing over SQLite in two ways. A table recordset holds one
// row and finds its neighbour with a one-row query from that row's key; a dynaset runs its query
// at first use and keeps the rows in memory, where moves and finds go by row number. position_
// records where the recordset stands and decides what a move, read or edit may do. Writing goes
// through edit or addNew, then setValue into a buffer, then update. The find index holds row
// numbers, so code that changes the kept rows must update or drop it.
const QString kRowidColumn = QStringLiteral("__vesk_rowid");

// Folds A to Z and nothing else, as SQLite's NOCASE does: "Bonn" equals "BONN", but "é" and "É"
// differ.
bool asciiEqualNoCase(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z') x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The key under which a text is found: its ASCII letters in lower case (as asciiEqualNoCase compares).
QString foldedKey(const QString& text) {
    QString key = text;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 'A' && c <= 'Z') key[i] = QChar(char16_t(c + 32));
    }
    return key;
}

// Being noreturn, it can end a case group in moveNext and movePrevious without a break.
[[noreturn]] void noCurrentRecord() {
    throw DaoError(err::kNoCurrentRecord, QStringLiteral("No current record."));
}

}  // namespace

Recordset::Recordset(std::shared_ptr<detail::Connection> connection, Type type)
    : connection_(std::move(connection)), type_(type) {}

Recordset::~Recordset() = default;

void Recordset::close() {
    // Gives up this recordset's share of the connection; from here on conn() throws
    // kObjectInvalid.
    connection_.reset();
    rows_.clear();
    dropFindIndex();
    values_.clear();
    discardEdit();
}

detail::Connection& Recordset::conn() const {
    if (!connection_) throw DaoError(err::kObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    return *connection_;
}

int Recordset::fieldIndex(const QString& field) const {
    const int i = findField(fields_, field);
    if (i < 0) throw DaoError(err::kItemNotFound, QStringLiteral("Item not found in this collection (%1).").arg(field));
    return i;
}

void Recordset::requireCurrent() const {
    // Reading comes first because an unread dynaset still stands at BeforeFirst; loading puts it
    // on its first row or marks it Empty.
    ensureLoaded();
    if (position_ == Position::OnRow) return;
    if (position_ == Position::Deleted) throw DaoError(err::kRecordDeleted, QStringLiteral("Record is deleted."));
    noCurrentRecord();
}

// ---- opening ----

void Recordset::openTable(const QString& table, bool readOnly) {
    table_ = detail::tableName(conn(), table);
    if (table_.isEmpty()) throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(table));
    readOnly_ = readOnly || conn().readOnly();
    tableFields_ = detail::readTableFields(conn(), table_);
    fields_ = tableFields_;
    tableColumn_.clear();
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Field i is table column i here. The map is filled all the same, so that update can
        // translate field numbers the same way for both types.
        tableColumn_.push_back(int(i));
        if (readOnly_) fields_[i].writable = false;
    }
    if (!tableFetch({}, {}, false)) position_ = Position::Empty;
}

void Recordset::openDynaset(const QString& sql, const QVariantList& params, const QString& updatableTable) {
    params_ = params;
    readOnly_ = updatableTable.isEmpty() || conn().readOnly();
    sql_ = sql;
    if (!updatableTable.isEmpty()) {
        table_ = detail::tableName(conn(), updatableTable);
        if (table_.isEmpty())
            throw DaoError(err::kObjectNotFound, QStringLiteral("Could not find object '%1'.").arg(updatableTable));
        tableFields_ = detail::readTableFields(conn(), table_);
        // The row id column is put in right behind the seven characters of "SELECT ", so the text
        // must begin with exactly that. "SELECT Name FROM Clients" becomes a SELECT of the table's
        // rowid, then Name. DISTINCT is refused because its keyword would end up behind the added
        // column.
        const QString trimmed = sql.trimmed();
        if (!trimmed.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) ||
            trimmed.mid(7).trimmed().startsWith(QLatin1String("DISTINCT"), Qt::CaseInsensitive))
            throw DaoError(err::kInvalidArgument, QStringLiteral("An updatable dynaset needs a plain SELECT."));
        sql_ = QStringLiteral("SELECT %1.rowid AS %2, ").arg(quoteName(table_), kRowidColumn) + trimmed.mid(7);
    }
    // Preparing checks the statement (its tables and fields) without reading a row.
    detail::Statement st = conn().prepare(sql_);
    // With an updatable table, result column 0 is the added row id, so field 0 is result column 1.
    // loadRows and readJoinedUtf8 skip it in the same way.
    const int first = updatableTable.isEmpty() ? 0 : 1;
    for (int c = first; c < st.columnCount(); ++c) {
        const QString name = st.columnName(c);
        // A result column is tied to the table by its name. One whose name is no field of the
        // table, such as a computed or renamed column, gets -1 and cannot be written; on a
        // read-only dynaset that holds for all of them.
        const int column = readOnly_ ? -1 : findField(tableFields_, name);
        FieldInfo field = column >= 0 ? tableFields_[size_t(column)] : FieldInfo{};
        field.name = name;
        field.writable = column >= 0;
        if (column < 0) field.kind = FieldKind::Any;
        fields_.push_back(field);
        tableColumn_.push_back(column);
    }
    // This pair means "not read yet". ensureLoaded looks for it and then settles the real
    // position, so opening costs no read of rows.
    loaded_ = false;
    position_ = Position::BeforeFirst;
}

// ---- table recordsets ----

QString Recordset::selectList() const {
    // Built once and kept. The row id comes first and the fields follow in the order of
    // tableFields_, which lets tableFetch fill values_ from column 1 on with matching numbers.
    if (selectList_.isEmpty()) {
        QStringList columns{QStringLiteral("rowid")};
        for (const FieldInfo& f : tableFields_) columns << quoteName(f.name);
        selectList_ = QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM ") +
                      quoteName(table_);
    }
    return selectList_;
}

QString Recordset::orderBy(bool descending) const {
    // Each index column is sorted with the collation the index itself uses, so SQLite can walk the
    // index instead of sorting. The row id at the end gives rows with equal keys a fixed order,
    // which tableMoveFromKey relies on; without an index it is the whole order. All terms take the
    // same direction, so descending is the exact reverse.
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    QStringList terms;
    for (qsizetype i = 0; i < indexColumns_.size(); ++i)
        terms << quoteName(indexColumns_[i]) + QStringLiteral(" COLLATE ") + indexCollations_[i] + dir;
    terms << QStringLiteral("rowid") + dir;
    return terms.join(QLatin1String(", "));
}

bool Recordset::tableFetch(const QString& where, const QVariantList& params, bool descending) {
    QString sql = selectList();
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderBy(descending) + QStringLiteral(" LIMIT 1");
    detail::Statement st = conn().prepare(sql);
    st.bindAll(params);
    // When no row is found, rowid_, values_ and position_ stay as they were. Each caller sets the
    // position for its own case, and tableMoveFromKey can try its next step with the old key.
    if (!st.step()) return false;
    rowid_ = st.value(0).toLongLong();
    values_.clear();
    for (int c = 1; c < st.columnCount(); ++c) values_ << st.value(c);
    position_ = Position::OnRow;
    return true;
}

bool Recordset::loadRowById(qint64 rowid) {
    return tableFetch(QStringLiteral("rowid = ?"), {rowid}, false);
}

// Moves to the row after (or before) the last current row's key, in index order. The next key is
// looked for in steps that each search the index directly (the same key with a later row id, then
// the same first columns with a later last column, and so on back to a later first column): one
// comparison of the whole key with a row value would read the index from its start at every move.
void Recordset::tableMoveFromKey(bool forward) {
    // With an index on City and Name and the current row Bonn, Ady, row id 7, a forward move tries
    // City = Bonn AND Name = Ady AND rowid > 7, then City = Bonn AND Name > Ady, then City > Bonn.
    const QString op = forward ? QStringLiteral(" > ") : QStringLiteral(" < ");
    QStringList columns;
    QVariantList keys;
    for (qsizetype i = 0; i < indexColumns_.size(); ++i) {
        columns << quoteName(indexColumns_[i]) + QStringLiteral(" COLLATE ") + indexCollations_[i];
        // The key comes from the values last fetched, not from a new read, so a move still works
        // after the row itself was deleted.
        keys << values_.value(findField(tableFields_, indexColumns_[i]));
    }
    columns << QStringLiteral("rowid");
    keys << rowid_;
    // Under a unique index no other row has the same key: the step of the same key is left out.
    const bool unique = indexUnique_ && !indexColumns_.isEmpty() &&
                        std::none_of(keys.cbegin(), keys.cend(), [](const QVariant& k) { return k.isNull(); });
    // For two index columns the list has three entries, the row id being number 2. The loop starts
    // there, or at number 1 under a unique index. A key with a Null in it is not treated as
    // unique, since SQLite lets several rows of a unique index hold Null.
    for (qsizetype last = columns.size() - (unique ? 2 : 1); last >= 0; --last) {
        QStringList terms;
        for (qsizetype i = 0; i < last; ++i) terms << columns[i] + QStringLiteral(" = ?");
        terms << columns[last] + op + QStringLiteral("?");
        // Binds the keys of the equal columns plus the one being compared. Going back, the order
        // is descending, so that the single row fetched is the nearest one before the key and not
        // the first of the table.
        if (tableFetch(terms.join(QLatin1String(" AND ")), keys.mid(0, last + 1), !forward)) return;
    }
    position_ = forward ? Position::AfterLast : Position::BeforeFirst;
}

void Recordset::setIndex(const QString& index) {
    if (type_ != Type::Table) throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    // An empty name returns to stored order. Setting or clearing an index does not move the
    // recordset: the current row stays, and the next move starts from its key in the new order.
    if (index.isEmpty()) {
        index_.clear();
        indexColumns_.clear();
        indexCollations_.clear();
        indexUnique_ = false;
        return;
    }
    QString name;
    bool unique = false;
    {
        // Fetches the index's name as the schema spells it, whatever case the caller used,
        // together with its unique flag. The table condition keeps out an index of another table.
        detail::Statement st = conn().prepare(QStringLiteral(
            "SELECT m.name, l.\"unique\" FROM sqlite_master AS m JOIN pragma_index_list(m.tbl_name) AS l ON l.name = m.name "
            "WHERE m.type = 'index' AND m.tbl_name = ? AND m.name = ? COLLATE NOCASE"));
        st.bindAll({table_, index});
        if (st.step()) {
            name = st.value(0).toString();
            unique = st.value(1).toInt() != 0;
        }
    }
    if (name.isEmpty())
        throw DaoError(err::kNotAnIndex, QStringLiteral("'%1' isn't an index in this table.").arg(index));
    QStringList columns, collations;
    {
        detail::Statement st = conn().prepare(
            QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
        st.bindAll({name});
        while (st.step()) {
            if (st.value(0).isNull())
                throw DaoError(err::kNotAnIndex, QStringLiteral("'%1' indexes an expression.").arg(index));
            columns << st.value(0).toString();
            collations << st.value(1).toString();
        }
    }
    // Assigned after all checks have passed, so an unknown or unsuitable index leaves the earlier
    // one in force.
    index_ = name;
    indexColumns_ = columns;
    indexCollations_ = collations;
    indexUnique_ = unique;
}

void Recordset::seek(const QString& op, const QVariantList& keys) {
    if (type_ != Type::Table)
        throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    if (index_.isEmpty()) throw DaoError(err::kNoCurrentIndex, QStringLiteral("Operation invalid without a current index."));
    static const QStringList kOps{"=", ">=", ">", "<=", "<"};
    // Fewer keys than index columns are allowed and apply to the leading columns; more keys, or
    // none, are an error.
    if (!kOps.contains(op) || keys.isEmpty() || keys.size() > indexColumns_.size())
        throw DaoError(err::kInvalidArgument, QStringLiteral("Invalid argument."));
    discardEdit();
    QStringList left, marks;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        left << quoteName(indexColumns_[i]) + QStringLiteral(" COLLATE ") + indexCollations_[i];
        marks << QStringLiteral("?");
    }
    QString where;
    // Three forms are built. "=" joins one equality per key, a single key is compared directly,
    // and several keys become a row value: ">=" with two keys gives (City, Name) >= (?, ?), which
    // SQLite compares column by column from the left.
    if (op == QLatin1String("=")) {
        QStringList terms;
        for (const QString& l : left) terms << l + QStringLiteral(" = ?");
        where = terms.join(QLatin1String(" AND "));
    } else if (keys.size() == 1) {
        where = left[0] + ' ' + op + QStringLiteral(" ?");
    } else {
        where = '(' + left.join(", ") + QStringLiteral(") ") + op + QStringLiteral(" (") + marks.join(", ") + ')';
    }
    // For "<" and "<=" the search runs backwards so that the row nearest the key is met first.
    // With keys 1, 3 and 5, seeking "<=" 4 finds 3, where ascending order would give 1.
    const bool descending = op.startsWith('<');
    noMatch_ = !tableFetch(where, keys, descending);
    // After a miss there is no current row: reading a field, moveNext and movePrevious throw until
    // a seek, moveFirst, moveLast or the like finds a row.
    if (noMatch_) position_ = Position::NoCurrent;
}

// ---- dynasets ----

void Recordset::ensureLoaded() const {
    // Called from const readers such as value, bof and bookmark, hence const itself. Table
    // recordsets return at once, as they read at each move.
    if (type_ != Type::Dynaset || loaded_) return;
    loadRows();
    if (position_ == Position::BeforeFirst) {
        // A freshly opened dynaset stands on its first row.
        if (rows_.empty()) {
            position_ = Position::Empty;
        } else {
            position_ = Position::OnRow;
            row_ = 0;
        }
    }
}

void Recordset::loadRows() const {
    auto& c = const_cast<Recordset*>(this)->conn();
    detail::Statement st = c.prepare(sql_);
    st.bindAll(params_);
    // Rows are gathered in a local list and moved into rows_ at the end, so an error halfway
    // through leaves the earlier rows in place.
    std::vector<Row> rows;
    const int first = table_.isEmpty() ? 0 : 1;
    while (st.step()) {
        Row row;
        // Without an updatable table there is no row id, and the row's number (0, 1, 2 and so on)
        // stands in for it, which keeps bookmarks usable.
        row.rowid = first ? st.value(0).toLongLong() : qint64(rows.size());
        row.values.reserve(qsizetype(fields_.size()));
        for (int col = first; col < st.columnCount(); ++col) row.values << st.value(col);
        rows.push_back(std::move(row));
    }
    rows_ = std::move(rows);
    // The index points at row numbers of the list just replaced.
    dropFindIndex();
    loaded_ = true;
}

void Recordset::readJoinedUtf8(int columns, char separator, qsizetype chunk,
                               const std::function<void(const Utf8Rows&)>& take) {
    if (type_ != Type::Dynaset)
        throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    discardEdit();
    // The rows kept before are as old as they were: the next use reads them again.
    rows_.clear();
    dropFindIndex();
    loaded_ = false;
    position_ = Position::BeforeFirst;
    // The query is run afresh and its rows go straight to the callback, without being kept, so a
    // large result needs memory for one chunk at a time.
    detail::Statement st = conn().prepare(sql_);
    st.bindAll(params_);
    const int first = table_.isEmpty() ? 0 : 1;
    // Asking for more columns than the query has reads those it has.
    const int end = std::min(st.columnCount(), first + columns);
    Utf8Rows rows;
    QByteArray scratch;
    while (st.step()) {
        for (int col = first; col < end; ++col) {
            if (col > first) rows.text += separator;
            const QByteArrayView text = st.utf8(col, scratch);
            rows.text.append(text.data(), size_t(text.size()));
        }
        // An end is the offset just past its row in the shared text. With "|" as separator, the
        // rows a, b and cd, e give the text "a|bcd|e" and the ends 3 and 7.
        rows.ends.push_back(qsizetype(rows.text.size()));
        if (rows.count() >= chunk) {
            // The callback gets a view of a block that is cleared right afterwards, so it must
            // copy what it wants to keep. Five rows with a chunk of 2 arrive as 2, 2 and 1, the
            // last from the call after the loop; an empty result makes no call.
            take(rows);
            // The block keeps its room for the next chunk.
            rows.text.clear();
            rows.ends.clear();
        }
    }
    if (rows.count() > 0) take(rows);
}

void Recordset::readJoinedTexts(int columns, char separator, qsizetype chunk,
                                const std::function<void(const QStringList&)>& take) {
    readJoinedUtf8(columns, separator, chunk, [&](const Utf8Rows& rows) {
        QStringList texts;
        texts.reserve(rows.count());
        // Rows have no mark between them in the block, so each one starts where the one before it
        // ended.
        qsizetype start = 0;
        for (const qsizetype rowEnd : rows.ends) {
            texts << QString::fromUtf8(rows.text.data() + start, rowEnd - start);
            start = rowEnd;
        }
        take(texts);
    });
}

QStringList Recordset::joinedTexts(int columns, char separator) {
    QStringList all;
    // With the largest possible chunk the rows arrive in one call, which is why assigning is
    // enough. With no rows the callback is not called and the list stays empty.
    readJoinedTexts(columns, separator, std::numeric_limits<qsizetype>::max(), [&all](const QStringList& texts) { all = texts; });
    return all;
}

void Recordset::placeAt(qsizetype row) {
    row_ = row;
    position_ = Position::OnRow;
}

qsizetype Recordset::rowOfId(qint64 rowid) const {
    // A search from the start. A join can repeat a row of the table, and then the first of the
    // rows with that id is returned.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].rowid == rowid) return qsizetype(i);
    return -1;
}

bool Recordset::refreshCurrent() {
    if (type_ != Type::Dynaset)
        throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    requireCurrent();
    discardEdit();
    // A dynaset without a table has no row to read again by id, and that counts as success.
    // Otherwise false means the row is gone from the table.
    if (table_.isEmpty()) return true;
    return refreshDynasetRow(row_);
}

bool Recordset::refreshDynasetRow(qsizetype row) {
    QStringList columns;
    std::vector<int> fieldsRead;
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Columns that are not tied to the table keep the values they had. The row is fetched by
        // its id and the query's own conditions are not applied, so an edited row stays in the
        // dynaset even if it no longer fits them.
        if (tableColumn_[i] < 0) continue;
        columns << quoteName(tableFields_[size_t(tableColumn_[i])].name);
        fieldsRead.push_back(int(i));
    }
    // A row just added by update arrives without values. It is filled up with Nulls first, so that
    // every field number is valid; its fields from outside the table stay Null until a requery.
    Row& r = rows_[size_t(row)];
    while (r.values.size() < qsizetype(fields_.size())) r.values << QVariant();
    // With no column to read, the query just tells whether the row still exists.
    const QString select = columns.isEmpty() ? QStringLiteral("SELECT 1") : QStringLiteral("SELECT ") + columns.join(", ");
    detail::Statement st = conn().prepare(select + QStringLiteral(" FROM ") + quoteName(table_) +
                                          QStringLiteral(" WHERE rowid = ?"));
    st.bindAll({r.rowid});
    if (!st.step()) return false;
    if (columns.isEmpty()) return true;
    // Copied before the loop below overwrites it, since rowIndexedAgain compares the old value
    // with the new one.
    const QVariant before = findIndexField_ >= 0 ? r.values[findIndexField_] : QVariant();
    for (size_t k = 0; k < fieldsRead.size(); ++k) r.values[fieldsRead[k]] = st.value(int(k));
    if (findIndexField_ >= 0) rowIndexedAgain(row, before);
    return true;
}

void Recordset::dropFindIndex() const {
    // -1 stands for "no index made"; indexedRow then builds one for the field it is asked for.
    findIndexField_ = -1;
    findIndex_.clear();
}

void Recordset::rowIndexedAgain(qsizetype row, const QVariant& before) const {
    const QVariant& now = rows_[size_t(row)].values[findIndexField_];
    if (before.isNull() && now.isNull()) return;
    // A change of ASCII case alone, such as "Bonn" to "BONN", leaves the key and therefore the
    // index as they are.
    if (!before.isNull() && !now.isNull() && foldedKey(before.toString()) == foldedKey(now.toString())) return;
    // A row added at the end (its value read for the first time) is found after every row before it.
    if (before.isNull() && row == qsizetype(rows_.size()) - 1) {
        const QString key = foldedKey(now.toString());
        // An earlier row with the same text stays the one that is found.
        if (!findIndex_.contains(key)) findIndex_.insert(key, row);
        return;
    }
    dropFindIndex();  // a found value changed: the index is made again at the next find
}

qsizetype Recordset::indexedRow(int field, const QString& text) const {
    // One index exists at a time, so a find in another field replaces it. Rows go in from the
    // first to the last and a known key is not overwritten: "Ann", "Bob", "ann" give ann at row 0
    // and bob at row 1, the same rows a search from the top would find. Nulls are left out.
    if (findIndexField_ != field) {
        dropFindIndex();
        findIndex_.reserve(qsizetype(rows_.size()));
        for (size_t i = 0; i < rows_.size(); ++i) {
            const QVariant& have = rows_[i].values[field];
            if (have.isNull()) continue;
            const QString key = foldedKey(have.toString());
            if (!findIndex_.contains(key)) findIndex_.insert(key, qsizetype(i));
        }
        findIndexField_ = field;
    }
    return findIndex_.value(foldedKey(text), -1);
}

bool Recordset::matches(int field, const QVariant& value, qsizetype row) const {
    const QVariant& have = rows_[size_t(row)].values[field];
    // Null matches nothing, not even another Null.
    if (have.isNull() || value.isNull()) return false;
    const bool haveText = have.typeId() == QMetaType::QString;
    const bool wantText = value.typeId() == QMetaType::QString;
    // If either side is text, both are compared as text: the integer 12 matches "12" but not
    // "12.0". Otherwise both are compared as numbers, so 1 matches 1.0.
    if (haveText || wantText) return asciiEqualNoCase(have.toString(), value.toString());
    return have.toDouble() == value.toDouble();
}

void Recordset::findFirst(const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    // Numbers take the row-by-row search, because the index knows texts alone. A Null goes the
    // same way and finds nothing, and a table recordset gets its error from there.
    if (type_ != Type::Dynaset || value.isNull() || value.typeId() != QMetaType::QString) {
        findFirst([&](const Recordset& rs) { return rs.matches(f, value, rs.row_); });
        return;
    }
    // A text is found through an index of the field's texts, made at the first find and kept while the
    // rows stay as they are: finding each row in turn costs one pass over the rows, not one per find.
    ensureLoaded();
    discardEdit();
    const qsizetype row = indexedRow(f, value.toString());
    if (row >= 0) {
        placeAt(row);
        noMatch_ = false;
        return;
    }
    noMatch_ = true;
    position_ = Position::NoCurrent;
}

void Recordset::findNext(const QString& field, const QVariant& value) {
    if (type_ != Type::Dynaset)
        throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    ensureLoaded();
    const int f = fieldIndex(field);
    discardEdit();
    // From row 4 the search begins at 5. If row 4 was just deleted, the row after it has moved
    // into place 4, so it begins at 4. Without a current row it begins at 0, which also means that
    // findNext after a miss starts over.
    const qsizetype start = position_ == Position::OnRow ? row_ + 1 : position_ == Position::Deleted ? row_ : 0;
    for (qsizetype i = start; i < qsizetype(rows_.size()); ++i) {
        if (matches(f, value, i)) {
            placeAt(i);
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
    position_ = Position::NoCurrent;
}

void Recordset::findFirst(const std::function<bool(const Recordset&)>& criteria) {
    if (type_ != Type::Dynaset)
        throw DaoError(err::kOperationNotSupported, QStringLiteral("Operation is not supported for this type of object."));
    ensureLoaded();
    discardEdit();
    for (qsizetype i = 0; i < qsizetype(rows_.size()); ++i) {
        // The recordset really stands on each row while the criteria run, so they can read it
        // through value.
        placeAt(i);
        if (criteria(*this)) {
            noMatch_ = false;
            return;
        }
    }
    noMatch_ = true;
    position_ = Position::NoCurrent;
}

void Recordset::requery(bool keepCurrent) {
    discardEdit();
    if (type_ == Type::Table) {
        const bool keep = keepCurrent && position_ == Position::OnRow;
        // Tries the same row again if asked to, then the first row in the current order. If both
        // fail, the table is empty.
        if (!(keep && loadRowById(rowid_)) && !tableFetch({}, {}, false)) position_ = Position::Empty;
        return;
    }
    if (!loaded_) {
        // Never read yet: one read, and its first row is current.
        position_ = Position::BeforeFirst;
        ensureLoaded();
        return;
    }
    // Without a table the ids are just row numbers of one read and say nothing about the next, so
    // the current row cannot be kept.
    const bool keep = keepCurrent && position_ == Position::OnRow && !table_.isEmpty();
    // Taken before loadRows replaces the list. If the row no longer turns up, the first row
    // becomes current.
    const qint64 rowid = keep ? rows_[size_t(row_)].rowid : 0;
    loadRows();
    const qsizetype found = keep ? rowOfId(rowid) : -1;
    if (found >= 0) {
        placeAt(found);
    } else if (rows_.empty()) {
        position_ = Position::Empty;
    } else {
        placeAt(0);
    }
}

// ---- moving ----

bool Recordset::bof() const {
    ensureLoaded();
    // An empty recordset is at both ends at once. After a failed find or a deletion neither bof
    // nor eof is true.
    return position_ == Position::BeforeFirst || position_ == Position::Empty;
}

bool Recordset::eof() const {
    ensureLoaded();
    return position_ == Position::AfterLast || position_ == Position::Empty;
}

bool Recordset::hasCurrent() const {
    ensureLoaded();
    return position_ == Position::OnRow;
}

void Recordset::moveFirst() { moveToEnd(false); }
void Recordset::moveLast() { moveToEnd(true); }

void Recordset::moveToEnd(bool last) {
    discardEdit();
    if (type_ == Type::Table) {
        // The last row is fetched as the first one in descending order. An empty result sets Empty
        // before the throw, so bof and eof are right for a caller that catches the error.
        if (!tableFetch({}, {}, last)) {
            position_ = Position::Empty;
            noCurrentRecord();
        }
        return;
    }
    ensureLoaded();
    if (rows_.empty()) {
        position_ = Position::Empty;
        noCurrentRecord();
    }
    placeAt(last ? qsizetype(rows_.size()) - 1 : 0);
}

void Recordset::moveNext() {
    ensureLoaded();
    discardEdit();
    switch (position_) {
    case Position::AfterLast:
    case Position::Empty:
    case Position::NoCurrent:
        noCurrentRecord();
    case Position::BeforeFirst:
        if (type_ == Type::Table) {
            if (!tableFetch({}, {}, false)) position_ = Position::Empty;
        } else if (rows_.empty()) {
            position_ = Position::Empty;
        } else {
            placeAt(0);
        }
        return;
    case Position::OnRow:
    case Position::Deleted:
        // A table recordset treats a deleted row like a present one, since tableMoveFromKey needs
        // just the key that is still held.
        if (type_ == Type::Table) {
            tableMoveFromKey(true);
            return;
        }
        {
            // deleteRow closes the gap in the list, so the row after a deleted one already has its
            // number. With A, B, C and B deleted at 1, C is now at 1, and adding one would skip
            // it.
            const qsizetype next = position_ == Position::OnRow ? row_ + 1 : row_;
            if (next < qsizetype(rows_.size())) {
                placeAt(next);
            } else {
                row_ = qsizetype(rows_.size());
                position_ = Position::AfterLast;
            }
        }
        return;
    }
}

void Recordset::movePrevious() {
    ensureLoaded();
    discardEdit();
    switch (position_) {
    case Position::BeforeFirst:
    case Position::Empty:
    case Position::NoCurrent:
        noCurrentRecord();
    case Position::AfterLast:
        if (type_ == Type::Table) {
            if (!tableFetch({}, {}, true)) position_ = Position::Empty;
        } else if (rows_.empty()) {
            position_ = Position::Empty;
        } else {
            placeAt(qsizetype(rows_.size()) - 1);
        }
        return;
    case Position::OnRow:
    case Position::Deleted:
        if (type_ == Type::Table) {
            tableMoveFromKey(false);
            return;
        }
        // No special case for a deleted row is needed here: rows before the gap keep their
        // numbers, so with B deleted at 1 the previous row is A at 0.
        if (row_ - 1 >= 0) {
            placeAt(row_ - 1);
        } else {
            row_ = -1;
            position_ = Position::BeforeFirst;
        }
        return;
    }
}

long long Recordset::recordCount() {
    if (type_ == Type::Dynaset) {
        // Counts the kept rows, including those added here, and does not see rows added or deleted
        // by others until a requery. A table recordset asks the database each time.
        ensureLoaded();
        return qsizetype(rows_.size());
    }
    detail::Statement st = conn().prepare(QStringLiteral("SELECT count(*) FROM ") + quoteName(table_));
    st.step();
    return st.value(0).toLongLong();
}

Bookmark Recordset::bookmark() const {
    requireCurrent();
    // The mark is the row's id, so it survives a requery as long as the row is still there. In a
    // dynaset without an updatable table it is the row's number in the last read.
    return Bookmark{type_ == Type::Table ? rowid_ : rows_[size_t(row_)].rowid, true};
}

void Recordset::setBookmark(const Bookmark& mark) {
    discardEdit();
    if (!mark.valid) throw DaoError(err::kInvalidBookmark, QStringLiteral("Not a valid bookmark."));
    if (type_ == Type::Table) {
        if (!loadRowById(mark.value)) throw DaoError(err::kRecordDeleted, QStringLiteral("Record is deleted."));
        return;
    }
    ensureLoaded();
    const qsizetype row = rowOfId(mark.value);
    if (row < 0) throw DaoError(err::kInvalidBookmark, QStringLiteral("Not a valid bookmark."));
    placeAt(row);
}

Bookmark Recordset::lastModified() const { return lastModified_; }

// ---- values and editing ----

QVariant Recordset::value(const QString& field) const { return value(fieldIndex(field)); }

QVariant Recordset::value(int field) const {
    if (field < 0 || field >= int(fields_.size()))
        throw DaoError(err::kItemNotFound, QStringLiteral("Item not found in this collection."));
    // During an edit the buffer hides the stored value of the fields already set. While a record
    // is being added, the other fields read as Null and no current row is needed; while editing,
    // they come from the current row.
    if (edit_ != EditMode::None) {
        auto it = buffer_.find(field);
        if (it != buffer_.end()) return it.value();
        if (edit_ == EditMode::Adding) return QVariant();
    }
    requireCurrent();
    return type_ == Type::Table ? values_.value(field) : rows_[size_t(row_)].values.value(field);
}

void Recordset::edit() {
    if (readOnly_) throw DaoError(err::kReadOnly, QStringLiteral("Database or object is read-only."));
    requireCurrent();
    // The buffer starts empty, so update writes just the fields that were set and leaves the
    // others as the database has them.
    buffer_.clear();
    edit_ = EditMode::Editing;
}

void Recordset::addNew() {
    if (readOnly_) throw DaoError(err::kReadOnly, QStringLiteral("Database or object is read-only."));
    // The rows are read before the new record is written, because update appends it to them; a
    // first read later on would replace the list. No current row is needed, so records can be
    // added to an empty recordset.
    ensureLoaded();
    buffer_.clear();
    edit_ = EditMode::Adding;
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    const int f = fieldIndex(field);
    if (edit_ == EditMode::None)
        throw DaoError(err::kUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (!fields_[size_t(f)].writable)
        throw DaoError(err::kFieldCannotBeUpdated, QStringLiteral("Field '%1' cannot be updated.").arg(field));
    // Converted at once, so a value that is too long or not a number fails here and not in update,
    // and value returns it in the form that will be stored.
    buffer_.insert(f, valueForField(fields_[size_t(f)], value));
}

void Recordset::update() {
    if (edit_ == EditMode::None)
        throw DaoError(err::kUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    QStringList columns;
    QVariantList params;
    // The buffer is keyed by field number and tableColumn_ leads to the table's column. It cannot
    // be -1 here, because setValue refuses such fields. columns and params grow together, which
    // keeps each value with its mark.
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
        columns << quoteName(tableFields_[size_t(tableColumn_[size_t(it.key())])].name);
        params << it.value();
    }
    if (edit_ == EditMode::Editing) {
        const qint64 rowid = type_ == Type::Table ? rowid_ : rows_[size_t(row_)].rowid;
        // An edit in which no field was set writes nothing, but still counts as the last modified
        // record.
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
            // Goes last because the mark in WHERE comes after those in SET.
            params << rowid;
            detail::Statement st = conn().prepare(QStringLiteral("UPDATE ") + quoteName(table_) + QStringLiteral(" SET ") +
                                                  sets.join(", ") + QStringLiteral(" WHERE rowid = ?"));
            st.bindAll(params);
            // No row changed means that the record was deleted in the meantime. The throw comes
            // before discardEdit, so the edit stays open with its values.
            if (st.run() == 0) throw DaoError(err::kRecordDeleted, QStringLiteral("Record is deleted."));
        }
        lastModified_ = Bookmark{rowid, true};
        discardEdit();
        // The row is read back to show what the database really stored. For a table recordset this
        // also refreshes the key, so the next move starts from the row's new place in the index.
        if (type_ == Type::Table)
            loadRowById(rowid);
        else
            refreshDynasetRow(row_);
        return;
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoteName(table_);
    // SQL has no INSERT with an empty column list, so a record without any set field needs this
    // form.
    if (columns.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        sql += QStringLiteral(" (") + columns.join(", ") + QStringLiteral(") VALUES (") + marks.join(", ") + ')';
    }
    detail::Statement st = conn().prepare(sql);
    st.bindAll(params);
    st.run();
    // SQLite keeps this number per connection, so it has to be read before anything else inserts
    // through the same one.
    const qint64 rowid = sqlite3_last_insert_rowid(conn().handle());
    lastModified_ = Bookmark{rowid, true};
    discardEdit();
    // The new row goes to the end of the kept rows, whatever the query's order or conditions. The
    // position does not change: the new record is reached through lastModified and setBookmark.
    if (type_ == Type::Dynaset) {
        rows_.push_back(Row{rowid, {}});
        refreshDynasetRow(qsizetype(rows_.size()) - 1);
    }
}

void Recordset::cancelUpdate() {
    if (edit_ == EditMode::None)
        throw DaoError(err::kUpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    discardEdit();
}

void Recordset::deleteRow() {
    if (readOnly_) throw DaoError(err::kReadOnly, QStringLiteral("Database or object is read-only."));
    requireCurrent();
    discardEdit();
    // Read before the erase below, after which row_ names a different row.
    const qint64 rowid = type_ == Type::Table ? rowid_ : rows_[size_t(row_)].rowid;
    detail::Statement st = conn().prepare(QStringLiteral("DELETE FROM ") + quoteName(table_) + QStringLiteral(" WHERE rowid = ?"));
    st.bindAll({rowid});
    st.run();
    if (type_ == Type::Dynaset) {
        // Later rows move down by one, so the row numbers in the find index no longer hold.
        rows_.erase(rows_.begin() + row_);
        dropFindIndex();
    }
    // row_, or the key of a table recordset, is left in place as the starting point for moveNext
    // and movePrevious. Until then, reading a field fails with "Record is deleted."
    position_ = Position::Deleted;
}

}  // namespace vesk::dao
