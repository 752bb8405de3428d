// The grid widget that shows and edits a workbook (the windows' F1Book1 and its siblings): the shown area, the
// view scale, typing entries, the active cell and selection, the wheel rule, and printing a range.
#pragma once

#include "book/Workbook.h"

#include <QPointer>
#include <QFont>
#include <functional>
#include <QWidget>

class QLineEdit;
class QScrollBar;
class QPainter;
class QPagedPaintDevice;

namespace vesk::book {

// The rows and columns a view may show (inclusive).
struct ShownArea {
    int firstRow = 1;
    int firstCol = 1;
    int lastRow = kMaxRows;
    int lastCol = kMaxCols;
    friend bool operator==(const ShownArea&, const ShownArea&) = default;
};

class BookView : public QWidget {
    Q_OBJECT
public:
    explicit BookView(QWidget* parent = nullptr);
    ~BookView() override;

    // The workbook shown: the view's own one until another is attached.
    Workbook* workbook() const { return book_; }
    // Shows `other` (not owned; nullptr goes back to the view's own workbook). With `readOnly` no cell of it
    // can be changed from this view (the print preview).
    void attach(Workbook* other, bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool on) { readOnly_ = on; }
    // Whether a typed "=..." becomes a formula (otherwise it stays a text). On by default.
    void setAllowFormulas(bool on) { allowFormulas_ = on; }
    // Who puts what is typed into a cell: `take` puts it (or refuses it, telling the user why) and says
    // whether it was taken; a refused entry stays in the cell's editor to be corrected or abandoned with
    // Escape. Without one the view puts every entry itself.
    using EntryTaker = std::function<bool(int row, int col, const QString& entry)>;
    void setEntryTaker(EntryTaker take) { take_ = std::move(take); }

    // Limits the view to these rows and columns; the view scrolls to their top left. A scroll bar shows
    // in each direction in which they do not all fit.
    void setShownArea(int firstRow, int firstCol, int lastRow, int lastCol);
    ShownArea shownArea() const { return area_; }
    // The first row and column in sight.
    int topRow() const { return top_; }
    int leftCol() const { return left_; }
    void scrollTo(int row, int col);
    // Rows that fit wholly in the window (at least 1): the size of a page for the wheel and Page Up/Down.
    int visibleRows() const;
    int visibleCols() const;

    // The display scale in percent (10..400).
    void setViewScale(int percent);
    // The largest scale up to 100 percent at which the row headers and columns firstCol..lastCol fit in
    // the view's width.
    int scaleToFitColumns(int firstCol, int lastCol) const;
    int viewScale() const { return scale_; }
    void setShowHeaders(bool on);
    void setShowGridLines(bool on);

    // What a cell shows: its text, or, for a number wider than the cell, the overflow mark "#" repeated
    // across the cell (a number is never shown cut).
    QString shownText(int row, int col) const;

    // The cell under a point of the widget (0, 0 outside the cells).
    CellRef cellAt(QPoint pos) const;
    // The rectangle of a cell in the widget (empty when out of sight).
    QRect cellRect(int row, int col) const;
    bool isEditing() const;
    // Puts an entry still open in a cell into the workbook, as leaving the cell does (true when none is
    // open); false when the entry was refused and its editor stays open.
    bool takeOpenEntry() { return !editor_ || commitEdit(); }

    // Prints the workbook's print area (its used range when none is set), fitted on one page when the
    // workbook's print fit is on. With `showDialog` the print dialog comes first.
    enum class PrintOutcome { Printed, Cancelled, Failed };
    PrintOutcome print(bool showDialog);
    // Draws a range onto a paged device (a printer or a PDF writer), as print does after the dialog. False
    // when the device cannot be painted on (no printer).
    bool printRange(QPagedPaintDevice* device, const RangeRef& range) const;

signals:
    // The input focus came to the view from elsewhere (Tab, a click, the program): not its window
    // getting the activation back (after a message box, another program) nor a menu closing, after
    // which the view is where the preparer left it.
    void focusReceived();
    // The active cell moved.
    void activeCellChanged(int row, int col);
    // An entry typed into a cell was put into the workbook.
    void entryCommitted(int row, int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // While an entry is open: a shortcut or a click on a button or menu that takes no focus takes the
    // entry before the command acts (a refused entry stops the command).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int colWidthPx(int col) const;
    int rowHeightPx(int row) const;
    int headerWidth() const;
    int visibleRowsFrom(int top) const;
    int visibleColsFrom(int left) const;
    int headerHeight() const;
    // The scroll bars' thickness, and the room the cells have beside the bars that are shown.
    int barExtent() const;
    int cellsWidth() const;
    int cellsHeight() const;
    // Shows a scroll bar for each direction in which the shown area does not fit, and sets its range
    // and position from the rows and columns in sight.
    void placeBars();
    void moveActive(int row, int col, bool extend);
    void ensureVisible(int row, int col);
    QString editText(int row, int col) const;
    void startEdit(const QString& text);
    // False when the entry was refused and the editor stays open.
    bool commitEdit();
    void cancelEdit();
    // Whether `event` to `watched` makes something other than the view act in its window.
    bool actsElsewhere(QObject* watched, QEvent* event) const;
    void connectBook();
    void paintCells(QPainter& p, const RangeRef& range, QPoint origin, double scale, bool gridLines,
                    bool selection) const;
    QFont cellFont(const CellFormat& f, double scale) const;
    // A number's text, or the overflow mark when it is wider than `width` pixels in `font`.
    static QString fitNumber(const QString& text, const QFont& font, int width);

    Workbook own_;
    Workbook* book_ = &own_;
    QMetaObject::Connection changedConnection_;
    QMetaObject::Connection selectionConnection_;
    bool readOnly_ = false;
    bool allowFormulas_ = true;
    EntryTaker take_;
    bool taking_ = false;  // an entry is being put: the editor's loss of focus to a message box commits nothing
    ShownArea area_;
    int top_ = 1;
    int left_ = 1;
    int scale_ = 100;
    bool headers_ = true;
    bool gridLines_ = true;
    CellRef anchor_{1, 1};
    QLineEdit* editor_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    bool placingBars_ = false;  // the bars are being set from the view: their moves scroll nothing
    CellRef editCell_;
};

}  // namespace vesk::book
