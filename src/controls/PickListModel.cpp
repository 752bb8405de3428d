// The rows of a multi-column pick list.
#include "controls/PickListModel.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vesk::controls {

// Keeps each row as a pointer and length into blocks of UTF-8 text, so inserting or removing a row
// shifts only these small entries. Columns are not stored: they are cut at the tabs on each read,
// for the view and the searches alike. New text goes through place(), which fills the last block
// and starts another when it is full. Replaced and removed texts stay behind, counted in unused_,
// until compact() copies the live ones into fresh blocks. That moves every text, so a view into a
// row must not be held across setRowText, removeRowAt or clear.
PickListModel::PickListModel(QObject* parent) : QAbstractTableModel(parent) { headers_.resize(1); }

// A valid parent is a row, and rows have no children; without the 0 a tree view would nest the
// list under each row.
int PickListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PickListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant PickListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return cell(index.row(), index.column());
}

QVariant PickListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return header(section);
}

void PickListModel::setColumns(int count) {
    // At least one column remains, and the stored rows need no change, since their tabs are only
    // read on demand.
    count = std::max(count, 1);
    if (count == columns_) return;
    beginResetModel();
    columns_ = count;
    headers_.resize(count);
    endResetModel();
}

void PickListModel::setHeader(int column, const QString& text) {
    if (column < 0 || column >= columns_) return;
    headers_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void PickListModel::clear() {
    const bool hadRows = !rows_.empty();
    if (hadRows) beginResetModel();
    rows_.clear();
    dropTexts();
    if (hadRows) endResetModel();
}

void PickListModel::dropTexts() {
    blocks_.clear();
    free_ = nullptr;
    room_ = 0;
    stored_ = 0;
    unused_ = 0;
}

char* PickListModel::place(qsizetype size) {
    if (size > room_) {
        // Blocks grow with the list, from a few kilobytes for a short list to a megabyte.
        constexpr qsizetype kSmallest = 4096, kLargest = 1 << 20;
        // With nothing stored this gives 4096 bytes, with 100000 stored a block of 100000; a
        // single text above the limit gets a block of its own size.
        const qsizetype block = std::max(size, std::clamp(stored_, kSmallest, kLargest));
        blocks_.push_back(std::unique_ptr<char[]>(new char[size_t(block)]));
        free_ = blocks_.back().get();
        room_ = block;
    }
    char* at = free_;
    free_ += size;
    room_ -= size;
    stored_ += size;
    return at;
}

const char* PickListModel::copyIn(QByteArrayView text) {
    char* at = place(text.size());
    // An empty text may get a null place when no block exists yet, so nothing is copied then.
    if (!text.isEmpty()) std::memcpy(at, text.data(), size_t(text.size()));
    return at;
}

PickListModel::Span PickListModel::store(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return Span{copyIn(bytes), bytes.size()};
}

void PickListModel::compact() {
    // Both limits must be met: 5000 unused of 9000 stored compacts, 5000 of 12000 does not. Small
    // lists are thus left alone, and the copying stays rare.
    if (unused_ < 4096 || unused_ * 2 < stored_) return;
    // The old blocks go when the rows' texts are copied out of them.
    const std::vector<std::unique_ptr<char[]>> old = std::move(blocks_);
    // free_ still points into a block now held by `old`; without this reset the first copies could
    // land there and be freed on return.
    dropTexts();
    for (Span& span : rows_) span.data = copyIn(QByteArrayView(span.data, span.size));
}

int PickListModel::insertRowText(const QString& tabJoined, int at) {
    // With 3 rows, -1 or 7 gives row 3 and 1 gives row 1.
    const int row = at < 0 || at > int(rows_.size()) ? int(rows_.size()) : at;
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, store(tabJoined));
    endInsertRows();
    return row;
}

void PickListModel::setRowText(int row, const QString& tabJoined) {
    if (row < 0 || row >= int(rows_.size())) return;
    // The old size has to be counted before the entry is overwritten.
    unused_ += rows_[size_t(row)].size;
    rows_[size_t(row)] = store(tabJoined);
    compact();
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

void PickListModel::removeRowAt(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    beginRemoveRows({}, row, row);
    unused_ += rows_[size_t(row)].size;
    rows_.erase(rows_.begin() + row);
    // Runs after the erase, so that the removed text is not copied along.
    compact();
    endRemoveRows();
}

void PickListModel::appendRowTexts(const QStringList& tabJoined) {
    if (tabJoined.isEmpty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(tabJoined.size()) - 1);
    for (const QString& text : tabJoined) rows_.push_back(store(text));
    endInsertRows();
}

void PickListModel::appendUtf8Rows(QByteArrayView text, std::span<const qsizetype> ends) {
    if (ends.empty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(ends.size()) - 1);
    // The chunk is copied once, whole, into a block; the rows' places grow by doubling (push_back's).
    const char* base = copyIn(text.first(ends.back()));
    // `ends` must ascend and stay within `text`. Ends 3 and 7 give a row of bytes 0 to 2 and one
    // of bytes 3 to 6.
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        rows_.push_back(Span{base + start, end - start});
        start = end;
    }
    endInsertRows();
}

QByteArrayView PickListModel::column(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()) || column < 0) return {};
    QByteArrayView text = utf8(row);
    // Each pass drops one leading column: for "a\tb\tc" and column 1 the rest is "b\tc", and the
    // cut below leaves "b". Column 3 runs out of tabs and comes back empty, just like a column
    // that is there but blank.
    for (int c = 0; c < column; ++c) {
        const qsizetype tab = text.indexOf('\t');
        if (tab < 0) return {};
        text = text.sliced(tab + 1);
    }
    const qsizetype tab = text.indexOf('\t');
    return tab < 0 ? text : text.first(tab);
}

QString PickListModel::cell(int row, int column) const {
    const QByteArrayView text = this->column(row, column);
    return QString::fromUtf8(text.data(), text.size());
}

QString PickListModel::rowText(int row) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    const QByteArrayView text = utf8(row);
    return QString::fromUtf8(text.data(), text.size());
}

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Whether `text` begins with `prefix` (ASCII), letter case aside; nullopt when the text's first
// characters are not all ASCII (the full comparison decides then).
std::optional<bool> startsWithAscii(QByteArrayView text, const QByteArray& prefix) {
    const qsizetype n = std::min(text.size(), prefix.size());
    for (qsizetype i = 0; i < n; ++i) {
        // A character outside ASCII can still equal an ASCII letter when case is folded, as the
        // Kelvin sign does "k", so no verdict is given here.
        if (uchar(text[i]) >= 0x80) return std::nullopt;
        if (foldAscii(text[i]) != foldAscii(prefix[i])) return false;
    }
    // A text that ran out first, such as "Sm" against "Smi", is no match; an empty prefix matches
    // every row.
    return text.size() >= prefix.size();
}

}  // namespace

int PickListModel::findPrefix(int column, const QString& prefix, int from) const {
    bool ascii = true;
    // One character outside ASCII in the prefix sends every row through the slower decoded
    // comparison.
    for (const QChar c : prefix) ascii = ascii && c.unicode() < 0x80;
    const QByteArray asciiPrefix = ascii ? prefix.toLatin1() : QByteArray();
    for (int row = std::max(from, 0); row < int(rows_.size()); ++row) {
        if (ascii) {
            if (const std::optional<bool> quick = startsWithAscii(this->column(row, column), asciiPrefix)) {
                if (*quick) return row;
                continue;
            }
        }
        if (cell(row, column).startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

int PickListModel::findExact(int column, const QString& text) const {
    // Encoding the wanted text once lets rows be compared as bytes, with letter case counting. An
    // empty text finds the first row whose column is blank or missing.
    const QByteArray wanted = text.toUtf8();
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (this->column(row, column) == QByteArrayView(wanted)) return row;
    }
    return -1;
}

}  // namespace vesk::controls
