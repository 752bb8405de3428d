// The rows of a multi-column pick list.
#include "controls/PickListModel.h"

namespace vesk::controls {

PickListModel::PickListModel(QObject* parent) : QAbstractTableModel(parent) { headers_.resize(1); }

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
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int PickListModel::insertRowText(const QString& tabJoined, int at) {
    const int row = at < 0 || at > int(rows_.size()) ? int(rows_.size()) : at;
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, tabJoined.split(QLatin1Char('\t')));
    endInsertRows();
    return row;
}

void PickListModel::appendRowTexts(const QStringList& tabJoined) {
    if (tabJoined.isEmpty()) return;
    const int first = int(rows_.size());
    beginInsertRows({}, first, first + int(tabJoined.size()) - 1);
    rows_.reserve(rows_.size() + tabJoined.size());
    for (const QString& text : tabJoined) rows_.push_back(text.split(QLatin1Char('\t')));
    endInsertRows();
}

QString PickListModel::cell(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()) || column < 0) return {};
    const QStringList& cells = rows_[row];
    return column < cells.size() ? cells[column] : QString();
}

QString PickListModel::rowText(int row) const {
    if (row < 0 || row >= int(rows_.size())) return {};
    return rows_[row].join(QLatin1Char('\t'));
}

int PickListModel::findPrefix(int column, const QString& prefix, int from) const {
    for (int row = std::max(from, 0); row < int(rows_.size()); ++row) {
        if (cell(row, column).startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
}

int PickListModel::findExact(int column, const QString& text) const {
    for (int row = 0; row < int(rows_.size()); ++row) {
        if (cell(row, column) == text) return row;
    }
    return -1;
}

}  // namespace vesk::controls
