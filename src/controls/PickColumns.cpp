// The column layout and row operations shared by the pick lists.
#include "controls/PickColumns.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <numeric>

namespace vesk::controls {

namespace {

// Draws the grid lines of a list that has them switched on.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(QObject* parent, const bool* grid) : QStyledItemDelegate(parent), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!*grid_) return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const bool* grid_;
};

}  // namespace

void PickColumns::attach(PickListModel* model, QTreeView* view) {
    model_ = model;
    view_ = view;
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideRight);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    view->setHeaderHidden(true);
    view->setItemDelegate(new GridDelegate(view, &grid_));
    widths_.assign(1, 10.0);
}

void PickColumns::Clear() {
    model_->clear();
    listIndex_ = -1;
    listIndexSet(-1);
}

void PickColumns::setInsertRow(const QString& text) { model_->insertRowText(text); }

void PickColumns::AddItem(const QString& text, int index) {
    const int row = model_->insertRowText(text, index);
    if (listIndex_ >= row) ++listIndex_;  // the chosen row stays chosen
}

void PickColumns::addRows(const QStringList& texts) { model_->appendRowTexts(texts); }

void PickColumns::addUtf8Rows(const QByteArrayList& texts) { model_->appendUtf8Rows(texts); }

void PickColumns::setItem(int index, const QString& text) { model_->setRowText(index, text); }

void PickColumns::RemoveItem(int index) {
    if (index < 0 || index >= model_->rowCount()) return;
    model_->removeRowAt(index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        listIndexSet(-1);
    } else if (listIndex_ > index) {
        --listIndex_;
    }
}

int PickColumns::search(const QString& text, int column, bool exact) const {
    const int in = column < 0 ? searchColumn_ : column;
    return exact ? model_->findExact(in, text) : model_->findPrefix(in, text);
}

void PickColumns::setListIndex(int row) {
    if (row < -1 || row >= ListCount()) row = -1;
    listIndex_ = row;
    if (row >= 0) {
        view_->setCurrentIndex(model_->index(row, 0));
    } else {
        view_->clearSelection();
    }
    listIndexSet(row);
}

void PickColumns::setColumns(int count) {
    model_->setColumns(count);
    widths_.resize(model_->columns(), 10.0);
    fitColumns(view_->viewport()->width());
}

void PickColumns::setColHeaderText(const QString& text) { model_->setHeader(col_, text); }

void PickColumns::setColWidth(double width) {
    if (col_ < 0 || col_ >= int(widths_.size())) return;
    widths_[col_] = std::max(width, 0.0);
    fitColumns(view_->viewport()->width());
}

double PickColumns::ColWidth() const { return col_ >= 0 && col_ < int(widths_.size()) ? widths_[col_] : 0.0; }

void PickColumns::setColumnHeaderShow(bool show) { view_->setHeaderHidden(!show); }

void PickColumns::setColumn(int column, const QString& header, double width) {
    setCol(column);
    setColHeaderText(header);
    setColWidth(width);
}

void PickColumns::setGridLines(bool on) {
    grid_ = on;
    view_->viewport()->update();
}

void PickColumns::fitColumns(int width) {
    const double total = std::accumulate(widths_.begin(), widths_.end(), 0.0);
    for (int c = 0; c < int(widths_.size()); ++c) {
        const bool hidden = widths_[c] <= 0.0;
        view_->setColumnHidden(c, hidden);
        if (!hidden && total > 0.0) view_->setColumnWidth(c, std::max(8, int(width * widths_[c] / total)));
    }
}

}  // namespace vesk::controls
