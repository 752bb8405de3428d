// The column layout and row operations that the drop-down pick list (PickCombo) and the open pick
// list (PickList) share, under the list control's own property names where the windows set them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTreeView>
#include <vector>

#include "controls/PickListModel.h"

namespace vesk::controls {

class PickColumns {
public:
    virtual ~PickColumns() = default;

    // Rows.
    void Clear();                            // removes every row; no row is chosen
    void setInsertRow(const QString& text);  // adds a row from its tab-joined text at the end
    void AddItem(const QString& text, int index = -1);  // the same, at `index` (the end when -1)
    void addRows(const QStringList& texts);  // many tab-joined rows at once
    // The same as UTF-8, one after another in `text`, row i ending at `ends[i]`.
    void addUtf8Rows(QByteArrayView text, std::span<const qsizetype> ends);
    void setItem(int index, const QString& text);  // a row's text replaced
    void RemoveItem(int index);                    // a row removed; the chosen row stays chosen
    int ListCount() const { return model_->rowCount(); }
    QString List(int row) const { return model_->rowText(row); }  // a row's tab-joined text
    QString cellText(int row, int column) const { return model_->cell(row, column); }
    // The first row whose `column` (ColumnSearch when -1) begins with `text`, letter case aside, or
    // with `exact` equals it; -1 when none. Nothing is chosen by the search.
    int search(const QString& text, int column = -1, bool exact = false) const;
    int ListIndex() const { return listIndex_; }  // the chosen row, -1 for none
    void setListIndex(int row);

    // Columns: the count, then for the current column (`setCol`) its header text and width.
    void setColumns(int count);
    int Columns() const { return model_->columns(); }
    void setCol(int column) { col_ = column; }
    int Col() const { return col_; }
    void setColHeaderText(const QString& text);
    QString ColHeaderText() const { return model_->header(col_); }
    // The width of the current column in characters; 0 hides the column. The columns share the list's
    // width in proportion to these widths.
    void setColWidth(double width);
    double ColWidth() const;
    void setColumnHeaderShow(bool show);
    bool ColumnHeaderShow() const { return !view_->isHeaderHidden(); }
    // Our own form of the three column settings above.
    void setColumn(int column, const QString& header, double width);

    // Grid lines: any line style other than 0 draws them between the rows and columns of the list.
    void setListApplyTo(int value) { listApplyTo_ = value; }
    void setLineApplyTo(int value) { lineApplyTo_ = value; }
    void setLineStyle(int style) { setGridLines(style != 0); }
    void setGridLines(bool on);
    bool gridLines() const { return grid_; }

    // Typing searches column `ColumnSearch`; the edit text shows column `ColumnEdit` of a chosen row.
    void setColumnSearch(int column) { searchColumn_ = column; }
    int ColumnSearch() const { return searchColumn_; }
    void setColumnEdit(int column) { editColumn_ = column; }
    int ColumnEdit() const { return editColumn_; }

    PickListModel* listModel() const { return model_; }
    QTreeView* listView() const { return view_; }

protected:
    // `view` shows `model`; both belong to the widget that derives from this class.
    void attach(PickListModel* model, QTreeView* view);
    // Shares `width` pixels among the shown columns in proportion to their widths; a column whose share would
    // cut its header or a cell gets the room they need.
    void fitColumns(int width);
    // The pixels the shown columns need for their headers and cells whole.
    int neededWidth() const;
    virtual void listIndexSet(int /*row*/) {}

    int listIndex_ = -1;

private:
    int columnNeed(int column) const;
    PickListModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
    std::vector<double> widths_;
    int col_ = 0;
    int searchColumn_ = 0;
    int editColumn_ = 0;
    int listApplyTo_ = 0;
    int lineApplyTo_ = 0;
    bool grid_ = false;
};

}  // namespace vesk::controls
