// The column layout and row operations shared by the pick lists.
#include "controls/PickColumns.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vesk::controls {

namespace {

// Draws the grid lines of a list that has them switched on.
class GridDelegate : public QStyledItemDelegate {
public:
    // Keeps the address of the flag rather than its value, so a later switch shows at the next
    // repaint; the flag has to outlive this delegate.
    GridDelegate(QObject* parent, const bool* grid) : QStyledItemDelegate(parent), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (!*grid_) return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Only the bottom and right edges are drawn, since the cells above and to the left supply
        // the other two.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const bool* grid_;
};

}  // namespace

// Has to run before the other members, which use model_ and view_ without a null check.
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
    // fitColumns sets every shown column's width, and a stretching last section would override its
    // result.
    view->header()->setStretchLastSection(false);
    view->header()->setSectionsMovable(false);
    view->setHeaderHidden(true);
    // A view does not take ownership of its delegate, so the view is also passed as the parent
    // that deletes it.
    view->setItemDelegate(new GridDelegate(view, &grid_));
    widths_.assign(1, 10.0);
}

void PickColumns::Clear() {
    model_->clear();
    // The index is reset before the hook runs, so a handler that asks for ListIndex() already gets
    // -1.
    listIndex_ = -1;
    listIndexSet(-1);
}

void PickColumns::setInsertRow(const QString& text) { model_->insertRowText(text); }

void PickColumns::AddItem(const QString& text, int index) {
    const int row = model_->insertRowText(text, index);
    // With row 3 chosen, an insertion at 3 or above it moves the choice to 4, while one at 4
    // leaves it alone. No notification goes out, as the chosen row itself is the same.
    if (listIndex_ >= row) ++listIndex_;  // the chosen row stays chosen
}

void PickColumns::addRows(const QStringList& texts) { model_->appendRowTexts(texts); }

void PickColumns::addUtf8Rows(QByteArrayView text, std::span<const qsizetype> ends) {
    model_->appendUtf8Rows(text, ends);
}

void PickColumns::setItem(int index, const QString& text) { model_->setRowText(index, text); }

void PickColumns::RemoveItem(int index) {
    if (index < 0 || index >= model_->rowCount()) return;
    model_->removeRowAt(index);
    if (listIndex_ == index) {
        listIndex_ = -1;
        listIndexSet(-1);
    } else if (listIndex_ > index) {
        // The same row is still chosen under a lower number, so listIndexSet is not called.
        --listIndex_;
    }
}

int PickColumns::search(const QString& text, int column, bool exact) const {
    const int in = column < 0 ? searchColumn_ : column;
    return exact ? model_->findExact(in, text) : model_->findPrefix(in, text);
}

void PickColumns::setListIndex(int row) {
    // A row outside the list counts as no choice instead of being clamped to the nearest one.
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
    // Sized by the model's own count, not the requested one, so the two stay in step. Kept columns
    // retain their widths and added ones start at 10.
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
    // The header and width setters work on the current column, so this comes first; the column
    // stays current afterwards.
    setCol(column);
    setColHeaderText(header);
    setColWidth(width);
}

void PickColumns::setGridLines(bool on) {
    grid_ = on;
    view_->viewport()->update();
}

int PickColumns::columnNeed(int column) const {
    const QAbstractItemView* view = view_;  // the tree view's own measure, reached through its public base
    const int cells = view->sizeHintForColumn(column);
    const int header = view_->isHeaderHidden() ? 0 : view_->header()->sectionSizeHint(column);
    return std::max(cells, header);
}

int PickColumns::neededWidth() const {
    int total = 0;
    for (int c = 0; c < int(widths_.size()); ++c)
        if (widths_[c] > 0.0) total += columnNeed(c);
    return total;
}

// Example: 300 pixels, three widths of 10 and needs of 150, 50 and 50. The first pass offers 100
// each, so the first column is fixed at 150; the second offers the others 75 each, which is
// enough, and the loop ends.
void PickColumns::fitColumns(int width) {
    const int count = int(widths_.size());
    std::vector<int> need(size_t(count), 0);
    std::vector<bool> atNeed(size_t(count), false);
    for (int c = 0; c < count; ++c) {
        const bool hidden = widths_[c] <= 0.0;
        view_->setColumnHidden(c, hidden);
        if (!hidden) need[size_t(c)] = columnNeed(c);
    }
    // The columns share the width in proportion to their widths, but a column whose share would cut its texts
    // gets what they need, and the others share the rest.
    double rest = width, share = 0;
    // Each repeat follows at least one newly fixed column, and none is ever released, so the loop
    // ends.
    for (bool changed = true; changed;) {
        changed = false;
        rest = width;
        share = 0;
        for (int c = 0; c < count; ++c) {
            if (widths_[c] <= 0.0) continue;
            if (atNeed[size_t(c)]) rest -= need[size_t(c)];
            else share += widths_[c];
        }
        for (int c = 0; c < count; ++c) {
            if (widths_[c] <= 0.0 || atNeed[size_t(c)] || share <= 0.0) continue;
            if (rest * widths_[c] / share < need[size_t(c)]) atNeed[size_t(c)] = changed = true;
        }
    }
    for (int c = 0; c < count; ++c) {
        if (widths_[c] <= 0.0) continue;
        // A shown column not at its need has added its width to share, so the divisor is above
        // zero here.
        const double w = atNeed[size_t(c)] ? need[size_t(c)] : rest * widths_[c] / share;
        // Fractions are cut off, so a few pixels may stay unused; when the needs exceed the width,
        // the columns together run wider than it.
        view_->setColumnWidth(c, std::max(8, int(w)));
    }
}

}  // namespace vesk::controls
