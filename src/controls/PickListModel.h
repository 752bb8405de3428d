// The rows of a multi-column pick list: each row one text with its columns separated by tab
// characters; headers per column. A practice's client list holds a hundred thousand rows: the texts
// are kept as UTF-8 one after another in one block, and a column is cut out when it is shown or
// searched.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <span>
#include <vector>

namespace vesk::controls {

class PickListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PickListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumns(int count);
    int columns() const { return columns_; }
    void setHeader(int column, const QString& text);
    QString header(int column) const { return column >= 0 && column < headers_.size() ? headers_[column] : QString(); }

    // Removes every row.
    void clear();
    // Adds a row from its tab-joined text at `at` (the end when out of range); returns its index.
    int insertRowText(const QString& tabJoined, int at = -1);
    // Puts `tabJoined` in place of row `row`'s text.
    void setRowText(int row, const QString& tabJoined);
    // Removes row `row`.
    void removeRowAt(int row);
    // Adds many rows at the end at once.
    void appendRowTexts(const QStringList& tabJoined);
    // The same from UTF-8: the rows' texts one after another in `text`, row i ending at `ends[i]`.
    void appendUtf8Rows(QByteArrayView text, std::span<const qsizetype> ends);
    // The text of one column of a row; empty outside the rows or columns.
    QString cell(int row, int column) const;
    // The row's columns joined by tab characters again.
    QString rowText(int row) const;
    // The first row at or after `from` whose `column` begins with `prefix`, letter case aside; -1
    // when none.
    int findPrefix(int column, const QString& prefix, int from = 0) const;
    // The first row whose `column` equals `text` exactly; -1 when none.
    int findExact(int column, const QString& text) const;

private:
    int columns_ = 1;
    QStringList headers_;
    struct Span {
        const char* data = nullptr;
        qsizetype size = 0;
    };
    QByteArrayView utf8(int row) const { return QByteArrayView(rows_[size_t(row)].data, rows_[size_t(row)].size); }
    // Column `column` of `row`'s text as UTF-8; empty past its last column.
    QByteArrayView column(int row, int column) const;
    // Room for `size` bytes of text that stays where it is until the list is cleared or compacted.
    char* place(qsizetype size);
    // `text` copied into such room.
    const char* copyIn(QByteArrayView text);
    Span store(const QString& text);
    // Forgets every stored text (the rows' places are the caller's).
    void dropTexts();
    // Drops the texts no row points at once they are most of what is stored.
    void compact();

    // Every row's text, one after another in blocks that never move: a block full, the next one is
    // taken, and nothing stored is copied again as the list grows.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;     // where the next text goes in the last block
    qsizetype room_ = 0;       // the bytes left there
    qsizetype stored_ = 0;     // bytes of text placed in the blocks
    std::vector<Span> rows_;   // each row's text
    qsizetype unused_ = 0;     // bytes stored that no row points at (replaced or removed rows)
};

}  // namespace vesk::controls
