// The open multi-column pick list (the list control without a drop-down): column headers, grid
// lines, tab-joined rows, a pick notification.
#pragma once

#include <QTreeView>
#include <cstdint>

#include "controls/PickColumns.h"

namespace vesk::controls {

class PickList : public QTreeView, public PickColumns {
    Q_OBJECT
public:
    explicit PickList(QWidget* parent = nullptr);
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }

signals:
    void keyPress(std::int16_t& keyAscii);
    // The user chose a row: a click, a double click or Enter on it (ListIndex is that row).
    void picked();
    void listIndexChanged(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void listIndexSet(int row) override { emit listIndexChanged(row); }

private:
    void pickCurrent();
    bool enterMovesNext_ = false;
};

}  // namespace vesk::controls
