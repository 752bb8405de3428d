// Recordsets: a table opened directly (moves in index order, Seek on an index) or a dynaset of a
// query (rows read once per open or requery). Neither keeps a statement or a read transaction open
// between calls: a table recordset reads at each move, a dynaset keeps the rows it read.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dao/Fields.h"

namespace vesk::dao {

namespace detail {
class Connection;
}

// Marks a row of a recordset: the row's identity in its table (or its place in a read-only dynaset).
// Rows read as UTF-8 text: their texts one after another in one block, and where each row's text ends.
struct Utf8Rows {
    std::string text;
    std::vector<qsizetype> ends;
    qsizetype count() const { return qsizetype(ends.size()); }
};

struct Bookmark {
    qint64 value = 0;
    bool valid = false;
    bool operator==(const Bookmark&) const = default;
};

class Recordset {
public:
    enum class Type { Table, Dynaset };

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    Type type() const { return type_; }
    bool updatable() const { return !readOnly_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    void close();

    // Position. BOF: before the first row; EOF: after the last; both when there is no row. A row is
    // current only when hasCurrent(); reading a field without one fails with 3021.
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;
    // Moves fail with 3021 when there is no row to move to (an empty recordset, MoveNext at EOF,
    // MovePrevious at BOF). A move drops a pending Edit or AddNew.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Rows in the recordset (a table: the rows of the table now).
    long long recordCount();

    Bookmark bookmark() const;               // the current row's; 3021 without one
    void setBookmark(const Bookmark& mark);  // 3159 for a bookmark of no row, 3167 for a deleted row
    Bookmark lastModified() const;           // the row last added or changed through this recordset

    // Table recordsets: the index that orders the moves and that Seek searches ("PrimaryKey"). The
    // current row stays current. Moves in index order expect keys without Null (as a primary key has).
    void setIndex(const QString& index);
    QString index() const { return index_; }
    // Seeks the first row (in index order) whose key compares with `keys` by `op`: "=", ">=", ">",
    // "<=" or "<" ("<" and "<=" find the last such row). Text keys compare as the index does
    // (without regard to case for "PrimaryKey" of the client tables). No match: noMatch() and no
    // current row.
    void seek(const QString& op, const QVariantList& keys);
    void seek(const QString& op, const QVariant& key) { seek(op, QVariantList{key}); }
    bool noMatch() const { return noMatch_; }

    // Dynasets: the first (next) row whose `field` equals `value` (text without regard to case);
    // no match: noMatch() and no current row.
    void findFirst(const QString& field, const QVariant& value);
    void findNext(const QString& field, const QVariant& value);
    void findFirst(const std::function<bool(const Recordset&)>& criteria);
    // Reads the rows again. The first row becomes current, or with `keepCurrent` the row that was
    // current when it is still there.
    void requery(bool keepCurrent = false);
    // Dynasets: runs the query again and gives each row's first `columns` fields as one text, joined by
    // the ASCII `separator`, without keeping the rows in the recordset (a whole practice's client list
    // goes straight into its pick list). The recordset is then read again when it is next used.
    QStringList joinedTexts(int columns, char separator);
    // The same, handed to `take` `chunk` rows at a time, so that no more than a chunk is held at once;
    // as UTF-8, the engine's own text (copied once, with no allocation per row), or as text.
    void readJoinedUtf8(int columns, char separator, qsizetype chunk, const std::function<void(const Utf8Rows&)>& take);
    void readJoinedTexts(int columns, char separator, qsizetype chunk, const std::function<void(const QStringList&)>& take);
    // Dynasets: reads the current row's fields of the updatable table again; false when another
    // connection deleted that row (its values then stay as they were read).
    bool refreshCurrent();

    // Field values: Null is a null QVariant. Unknown names fail with 3265.
    QVariant value(const QString& field) const;
    QVariant value(int field) const;
    QVariant operator[](const QString& field) const { return value(field); }

    // Editing: edit() the current row or addNew() a row, set fields, update(). Setting a field checks
    // the value (3163 text too long, 3421 not a number, 3164 auto-number) and fails with 3020 outside
    // an edit. A duplicate key fails at update() with 3022, the edit kept for cancelUpdate() or another
    // try. After addNew and update the row that was current stays current; lastModified() marks the new
    // row (a dynaset lists it at its end).
    void edit();
    void addNew();
    void setValue(const QString& field, const QVariant& value);
    void update();
    void cancelUpdate();
    bool editing() const { return edit_ != EditMode::None; }
    // Deletes the current row; no row is current until the next move.
    void deleteRow();

private:
    friend class Database;
    enum class Position { BeforeFirst, OnRow, AfterLast, NoCurrent, Deleted, Empty };
    enum class EditMode { None, Editing, Adding };

    Recordset(std::shared_ptr<detail::Connection> connection, Type type);
    void openTable(const QString& table, bool readOnly);
    void openDynaset(const QString& sql, const QVariantList& params, const QString& updatableTable);

    detail::Connection& conn() const;
    int fieldIndex(const QString& field) const;
    void requireCurrent() const;
    void moveToEnd(bool last);
    void discardEdit() { edit_ = EditMode::None; buffer_.clear(); }

    // Table recordsets.
    QString selectList() const;  // "SELECT rowid, <every field> FROM <table>"
    QString orderBy(bool descending) const;
    bool tableFetch(const QString& where, const QVariantList& params, bool descending);
    bool loadRowById(qint64 rowid);
    void tableMoveFromKey(bool forward);

    // Dynasets.
    void ensureLoaded() const;
    void loadRows() const;
    void placeAt(qsizetype row);
    bool refreshDynasetRow(qsizetype row);  // false when the row is no longer in the table
    qsizetype rowOfId(qint64 rowid) const;
    bool matches(int field, const QVariant& value, qsizetype row) const;
    // The first row whose `field` holds `text` (without regard to ASCII case), -1 for none.
    qsizetype indexedRow(int field, const QString& text) const;
    void rowIndexedAgain(qsizetype row, const QVariant& before) const;
    void dropFindIndex() const;

    std::shared_ptr<detail::Connection> connection_;
    Type type_;
    bool readOnly_ = true;
    QString table_;                     // the table written to (the updatable table of a dynaset)
    std::vector<FieldInfo> fields_;     // the recordset's fields
    std::vector<int> tableColumn_;      // for each field: its column in table_, or -1
    std::vector<FieldInfo> tableFields_;

    mutable Position position_ = Position::BeforeFirst;
    bool noMatch_ = false;
    Bookmark lastModified_;

    // The current row of a table recordset, read when it became current.
    qint64 rowid_ = 0;
    QVariantList values_;
    QString index_;
    QStringList indexColumns_;
    QStringList indexCollations_;
    bool indexUnique_ = false;  // no two rows share a key of the index (keys without Null)
    mutable QString selectList_;

    // The rows of a dynaset.
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
    };
    QString sql_;
    QVariantList params_;
    // A dynaset reads its rows at the first use after an open, so opening one costs no read.
    mutable bool loaded_ = false;
    mutable std::vector<Row> rows_;
    mutable qsizetype row_ = -1;
    // findFirst's index of one field's texts (ASCII letters in lower case) to the first row holding each.
    mutable int findIndexField_ = -1;
    mutable QHash<QString, qsizetype> findIndex_;

    EditMode edit_ = EditMode::None;
    QHash<int, QVariant> buffer_;
};

}  // namespace vesk::dao
