// The open multi-column pick list.
#include "controls/PickList.h"

#include <QKeyEvent>

#include "controls/KeyPress.h"

namespace vesk::controls {

// Keeps the chosen row level with the view's current row: keys that move the current index only
// change the choice, while a click or Enter settles it first and then emits picked().
PickList::PickList(QWidget* parent) : QTreeView(parent) {
    attach(new PickListModel(this), this);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex&) { pickCurrent(); });
}

void PickList::pickCurrent() {
    const int row = currentIndex().row();
    if (row < 0) return;
    // Picking the row already chosen skips the set but still emits, so each click notifies.
    if (row != listIndex_) setListIndex(row);
    emit picked();
}

void PickList::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pickCurrent();
            return;
        }
        // The base class must move the current index before it is read here.
        QTreeView::keyPressEvent(key);
        const int row = currentIndex().row();
        if (row != listIndex_ && row >= 0) setListIndex(row);
    });
}

void PickList::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    fitColumns(viewport()->width());
}

}  // namespace vesk::controls
