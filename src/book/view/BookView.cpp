// The grid widget: paints the shown area of a workbook, moves the active cell and selection, takes typed
// entries, scrolls by the wheel rule and prints ranges through Qt's print support.
#include "book/view/BookView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vesk::book {

namespace {

// Heights and font sizes come in points, 72 to the inch, and are drawn at 96 pixels to the inch: a
// row of 15 points is 20 pixels high at 100 percent.
constexpr double kScreenDpi = 96.0;
const QColor kGridColor(208, 215, 229);
const QColor kHeaderColor(240, 240, 240);
const QColor kSelectionColor(204, 224, 255);

// Catches Enter, Tab and Escape in the cell editor.
class EditKeys : public QObject {
public:
    // The callback answers true for a key it has dealt with, and the watched widget then never
    // sees it. A false answer lets the key through to normal editing.
    EditKeys(QObject* parent, std::function<bool(QKeyEvent*)> onKey) : QObject(parent), onKey_(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && onKey_(static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> onKey_;
};

}  // namespace

BookView::BookView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background of such a widget, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll bars where the shown area does not fit: they take no focus, the sheet keeps it.
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {vbar_, hbar_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setSingleStep(1);
        bar->hide();
    }
    vbar_->setObjectName(QStringLiteral("verticalScrollBar"));
    hbar_->setObjectName(QStringLiteral("horizontalScrollBar"));
    // placeBars() also moves the bar, by setting its range and value. The flag keeps those changes
    // from coming back as a scroll, which would cancel an open editor and place the bars again.
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int row) {
        if (!placingBars_ && row != top_) scrollTo(row, left_);
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int col) {
        if (!placingBars_ && col != left_) scrollTo(top_, col);
    });
    connectBook();
}

BookView::~BookView() = default;

// The old connections go first, so that after attach() the view no longer repaints for the
// workbook it showed before. On the first call there is nothing to disconnect, which is harmless.
void BookView::connectBook() {
    disconnect(changedConnection_);
    disconnect(selectionConnection_);
    // A change may be of a row's height or a column's width: the scroll bars follow.
    changedConnection_ = connect(book_, &Workbook::changed, this, [this] {
        placeBars();
        update();
    });
    selectionConnection_ = connect(book_, &Workbook::selectionChanged, this, qOverload<>(&QWidget::update));
}

// A null `other` brings back the view's own workbook. The edit is dropped before the switch,
// because its text belongs to a cell of the old one. The scroll position and the shown area stay
// as they were; the anchor follows the new active cell.
void BookView::attach(Workbook* other, bool readOnly) {
    cancelEdit();
    book_ = other ? other : &own_;
    readOnly_ = readOnly;
    connectBook();
    anchor_ = book_->activeCell();
    placeBars();
    update();
}

// --- geometry

// A column's width in pixels at 100 percent: seven pixels a character and five of margin.
static double columnPixels(double chars) { return chars <= 0 ? 0 : std::round(chars * 7 + 5); }

// Rounded twice on purpose of agreement with paintCells(): first to whole pixels at 100 percent,
// then scaled. Ten characters give 75 pixels, and 113 at 150 percent.
int BookView::colWidthPx(int col) const {
    return int(std::round(columnPixels(book_->columnWidth(col)) * scale_ / 100.0));
}

// The largest whole percentage, from 10 to 100, at which the columns and the row header fit the
// window's width. It does not depend on the current scale and does not set it. Columns of 960
// pixels and the header's 40 in a window of 800 give 80.
int BookView::scaleToFitColumns(int firstCol, int lastCol) const {
    double px = headers_ ? 40 : 0;
    for (int c = firstCol; c <= lastCol; ++c) px += columnPixels(book_->columnWidth(c));
    if (px <= 0) return 100;
    const auto fit = [px](int room) { return std::clamp(int(std::floor(100.0 * room / px)), 10, 100); };
    // Rows that do not all fit at that scale bring the vertical scroll bar, which takes its width.
    const int scale = fit(width());
    // The sum stops once it is past the window's height, so a long sheet is not walked to its end.
    int y = 0;
    for (int r = area_.firstRow; r <= area_.lastRow && y <= height(); ++r)
        y += int(std::round(book_->rowHeight(r) * kScreenDpi / 72.0 * scale / 100.0));
    if (headers_) y += int(std::round(book_->rowHeight(0) * kScreenDpi / 72.0 * scale / 100.0));
    // With the 80 percent of the example above and a bar 17 pixels wide, 783 pixels remain and the
    // answer becomes 78.
    return y > height() ? fit(width() - barExtent()) : scale;
}

int BookView::rowHeightPx(int row) const {
    return int(std::round(book_->rowHeight(row) * kScreenDpi / 72.0 * scale_ / 100.0));
}

int BookView::headerWidth() const { return headers_ ? int(std::round(40 * scale_ / 100.0)) : 0; }
// Row 0 is no cell row: its height in the workbook is used for the column header.
int BookView::headerHeight() const { return headers_ ? rowHeightPx(0) : 0; }

int BookView::visibleRows() const { return visibleRowsFrom(top_); }
int BookView::visibleCols() const { return visibleColsFrom(left_); }

// Counts the rows that fit whole below the header; a row cut by the lower edge does not count.
// With a header of 20, rows of 30 and 100 pixels of room, the sums are 50, 80 and 110, so the
// answer is 2.
int BookView::visibleRowsFrom(int top) const {
    int y = headerHeight(), n = 0;
    for (int r = top; r <= area_.lastRow; ++r) {
        y += rowHeightPx(r);
        if (y > cellsHeight()) break;
        ++n;
    }
    // At least one, even when a single row is taller than the window: paging must move on, and the
    // loops in ensureVisible() rely on it to end.
    return std::max(1, n);
}

int BookView::visibleColsFrom(int left) const {
    int x = headerWidth(), n = 0;
    for (int c = left; c <= area_.lastCol; ++c) {
        x += colWidthPx(c);
        if (x > cellsWidth()) break;
        ++n;
    }
    return std::max(1, n);
}

// Gives an invalid reference over the headers, over the scroll bars and beyond the last cell of
// the area, so callers test isValid(). Rows and columns count from 1, which leaves 0 free to mean
// "not found". A column of no width is passed over, as no position lies left of its right edge
// that was not already left of it before.
CellRef BookView::cellAt(QPoint pos) const {
    if (pos.x() < headerWidth() || pos.y() < headerHeight()) return {};
    int x = headerWidth(), col = 0;
    if (pos.x() >= cellsWidth() || pos.y() >= cellsHeight()) return {};
    for (int c = left_; c <= area_.lastCol && x <= cellsWidth(); ++c) {
        x += colWidthPx(c);
        if (pos.x() < x) { col = c; break; }
    }
    int y = headerHeight(), row = 0;
    for (int r = top_; r <= area_.lastRow && y <= cellsHeight(); ++r) {
        y += rowHeightPx(r);
        if (pos.y() < y) { row = r; break; }
    }
    if (row == 0 || col == 0) return {};
    return {row, col};
}

// Empty for a cell scrolled off above or to the left, outside the area, or starting beyond the far
// edge. A cell that is only partly shown gets its full rectangle, so the result may reach past the
// visible cells.
QRect BookView::cellRect(int row, int col) const {
    if (row < top_ || col < left_ || row > area_.lastRow || col > area_.lastCol) return {};
    int x = headerWidth();
    for (int c = left_; c < col; ++c) {
        x += colWidthPx(c);
        if (x > cellsWidth()) return {};
    }
    int y = headerHeight();
    for (int r = top_; r < row; ++r) {
        y += rowHeightPx(r);
        if (y > cellsHeight()) return {};
    }
    return QRect(x, y, colWidthPx(col), rowHeightPx(row));
}

// --- shown area, scrolling, scale

void BookView::setShownArea(int firstRow, int firstCol, int lastRow, int lastCol) {
    ShownArea a{std::clamp(firstRow, 1, kMaxRows), std::clamp(firstCol, 1, kMaxCols), std::clamp(lastRow, 1, kMaxRows),
                std::clamp(lastCol, 1, kMaxCols)};
    // Corners may be given in either order. They are put right before they are stored, because
    // scrollTo() and moveActive() clamp to this area and std::clamp needs its lower bound not to
    // exceed the upper.
    if (a.lastRow < a.firstRow) std::swap(a.firstRow, a.lastRow);
    if (a.lastCol < a.firstCol) std::swap(a.firstCol, a.lastCol);
    area_ = a;
    top_ = a.firstRow;
    left_ = a.firstCol;
    placeBars();
    update();
}

void BookView::scrollTo(int row, int col) {
    // The last row may come to the top of the window, but not beyond the shown area.
    top_ = std::clamp(row, area_.firstRow, area_.lastRow);
    left_ = std::clamp(col, area_.firstCol, area_.lastCol);
    // The editor sits at fixed pixels and would end up over another cell after a scroll, so its
    // text is discarded, not entered. For this reason startEdit() scrolls before it places the
    // editor.
    if (editor_) cancelEdit();
    placeBars();
    update();
}

void BookView::setViewScale(int percent) {
    scale_ = std::clamp(percent, 10, 400);
    placeBars();
    update();
}

void BookView::setShowHeaders(bool on) {
    headers_ = on;
    placeBars();
    update();
}

// --- scroll bars

int BookView::barExtent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
// isVisibleTo() and not isVisible(): a bar that is switched on counts even while the view itself
// is not yet on the screen, so the geometry is right before the first show.
int BookView::cellsWidth() const { return width() - (vbar_->isVisibleTo(this) ? vbar_->width() : 0); }
int BookView::cellsHeight() const { return height() - (hbar_->isVisibleTo(this) ? hbar_->height() : 0); }

// Decides which bars are needed, finds where each must end, and sets range, page and position.
// Whatever changes the area, the scale, the headers, the window's size or the first shown cell has
// to call this afterwards.
void BookView::placeBars() {
    const int extent = barExtent();
    // Whether the rows (columns) from the first of the area to its last fit in `room` pixels.
    const auto rowsFit = [this](int room) {
        // Stops at the first row that does not fit, so a large area costs about as many steps as
        // the window has rows.
        int y = headerHeight();
        for (int r = area_.firstRow; r <= area_.lastRow; ++r)
            if ((y += rowHeightPx(r)) > room) return false;
        return true;
    };
    const auto colsFit = [this](int room) {
        int x = headerWidth();
        for (int c = area_.firstCol; c <= area_.lastCol; ++c)
            if ((x += colWidthPx(c)) > room) return false;
        return true;
    };
    bool needV = !rowsFit(height()), needH = !colsFit(width());
    // One bar takes room from the other direction.
    if (needV && !needH) needH = !colsFit(width() - extent);
    // The reverse case: rows that just fill 300 pixels no longer fit when a horizontal bar of 17
    // leaves 283, and then both bars are shown.
    if (needH && !needV) needV = !rowsFit(height() - extent);
    const int roomW = width() - (needV ? extent : 0), roomH = height() - (needH ? extent : 0);
    // The last top row (left column) from which the rest of the area fits wholly: the bar's end shows
    // the last row whole.
    int lastTop = area_.lastRow;
    // Walks up from the last row while the rows still fit together. With a header of 20, rows of
    // 20, 100 pixels of room and last row 10, the sum reaches 100 at row 7, and row 6 would make
    // 120: the bar ends at 7.
    for (int y = headerHeight() + rowHeightPx(lastTop); lastTop > area_.firstRow; --lastTop) {
        y += rowHeightPx(lastTop - 1);
        if (y > roomH) break;
    }
    int lastLeft = area_.lastCol;
    for (int x = headerWidth() + colWidthPx(lastLeft); lastLeft > area_.firstCol; --lastLeft) {
        x += colWidthPx(lastLeft - 1);
        if (x > roomW) break;
    }
    // Until this is cleared, the valueChanged handlers ignore what the bars report.
    placingBars_ = true;
    // Visibility is set before visibleRows() and visibleCols() are asked below, since both take
    // off the room of a bar that is shown.
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);
    if (needV) {
        vbar_->setGeometry(width() - extent, 0, extent, roomH);
        vbar_->setRange(area_.firstRow, std::max(lastTop, area_.firstRow));
        vbar_->setPageStep(std::max(1, visibleRows()));
        // scrollTo() allows a first row beyond the bar's end. The bar then rests at its maximum
        // while top_ keeps its value: with a range ending at 7 and top_ at 9, the bar stands at 7
        // and row 9 stays on top.
        vbar_->setValue(top_);
    }
    if (needH) {
        hbar_->setGeometry(0, height() - extent, roomW, extent);
        hbar_->setRange(area_.firstCol, std::max(lastLeft, area_.firstCol));
        hbar_->setPageStep(std::max(1, visibleCols()));
        hbar_->setValue(left_);
    }
    placingBars_ = false;
}

void BookView::setShowGridLines(bool on) {
    gridLines_ = on;
    update();
}

// Scrolls no further than needed. Up and left the cell becomes the first one; down and right the
// first row or column advances until the cell fits whole. With ten rows shown from row 1, asking
// for row 12 makes row 3 the top.
void BookView::ensureVisible(int row, int col) {
    int top = top_, left = left_;
    if (row < top) top = row;
    if (col < left) left = col;
    while (row >= top + visibleRowsFrom(top)) ++top;
    while (col >= left + visibleColsFrom(left)) ++left;
    // No call when nothing moves, because scrollTo() would cancel an open editor.
    if (top != top_ || left != left_) scrollTo(top, left);
}

// --- the wheel rule

void BookView::wheelEvent(QWheelEvent* event) {
    // A notch of exactly 120 scrolls one row; any other delta (a fast wheel, a touchpad) one window.
    const int delta = event->angleDelta().y();
    const int step = (delta == 120 || delta == -120) ? 1 : visibleRows();
    // A target past either end is fine here; scrollTo() clamps it to the area.
    scrollTo(delta > 0 ? top_ - step : top_ + step, left_);
    event->accept();
}

// --- active cell, selection, keys and mouse

void BookView::moveActive(int row, int col, bool extend) {
    // Callers pass targets without checking them, such as row - 1 on the first row or a whole page
    // further; the clamp holds them inside the shown area.
    row = std::clamp(row, area_.firstRow, area_.lastRow);
    col = std::clamp(col, area_.firstCol, area_.lastCol);
    if (extend) {
        // The anchor stays and the range is spanned between it and the target, whichever lies
        // first: anchor row 3, column 2 and target row 1, column 4 give rows 1 to 3, columns 2 to
        // 4. Extending does not emit activeCellChanged.
        RangeRef r{std::min(anchor_.row, row), std::min(anchor_.col, col), std::max(anchor_.row, row),
                   std::max(anchor_.col, col)};
        book_->setSelection(r, anchor_);
        ensureVisible(row, col);
        return;
    }
    anchor_ = {row, col};
    book_->setActiveCell(row, col);
    ensureVisible(row, col);
    // Emitted last, so that a receiver finds the anchor, the workbook and the scroll position
    // already up to date.
    emit activeCellChanged(row, col);
}

// Arrows, paging and Home start from the moving end and extend with Shift; Tab, Enter, F2, Delete
// and typing work from the active cell.
void BookView::keyPressEvent(QKeyEvent* event) {
    const CellRef a = book_->activeCell();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The moving end of a selection: the corner opposite the anchor.
    CellRef end = a;
    if (shift && !book_->selection().isEmpty()) {
        const RangeRef s = book_->selection().constFirst();
        // For selected rows 3 to 6 with the anchor in row 3 the moving end is row 6; with the
        // anchor in row 6 it is row 3. Without this a second Shift+Down would start from the
        // active cell again and the selection would not grow.
        end = {s.top == anchor_.row ? s.bottom : s.top, s.left == anchor_.col ? s.right : s.left};
    }
    switch (event->key()) {
    case Qt::Key_Up: moveActive(end.row - 1, end.col, shift); return;
    case Qt::Key_Down: moveActive(end.row + 1, end.col, shift); return;
    case Qt::Key_Left: moveActive(end.row, end.col - 1, shift); return;
    case Qt::Key_Right: moveActive(end.row, end.col + 1, shift); return;
    case Qt::Key_PageUp: moveActive(end.row - visibleRows(), end.col, shift); return;
    case Qt::Key_PageDown: moveActive(end.row + visibleRows(), end.col, shift); return;
    case Qt::Key_Home: moveActive(end.row, area_.firstCol, shift); return;
    case Qt::Key_Tab: moveActive(a.row, a.col + 1, false); return;
    case Qt::Key_Backtab: moveActive(a.row, a.col - 1, false); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: moveActive(a.row + 1, a.col, false); return;
    case Qt::Key_F2:
        if (!readOnly_ && book_->cellEditable(a.row, a.col)) startEdit(editText(a.row, a.col));
        return;
    case Qt::Key_Delete:
        if (!readOnly_ && book_->cellEditable(a.row, a.col)) {
            book_->setEntry(a.row, a.col, QString());
            emit entryCommitted(a.row, a.col);
        }
        return;
    default: break;
    }
    const QString text = event->text();
    // Keys held with Ctrl or Alt are left to shortcuts, and control characters such as Escape's do
    // not open an editor.
    const bool printable = !text.isEmpty() && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (printable && !readOnly_ && book_->cellEditable(a.row, a.col)) {
        // The typed character replaces the cell's contents, whereas F2 opens the editor on the
        // present entry.
        startEdit(text);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BookView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const CellRef c = cellAt(event->position().toPoint());
    if (!c.isValid() || event->button() != Qt::LeftButton) return;
    // setFocus() above may already have ended the edit through the editor's loss of focus. If an
    // editor is still open, its entry is offered here, and a refusal keeps the active cell where
    // it is.
    if (editor_ && !commitEdit()) return;
    moveActive(c.row, c.col, event->modifiers() & Qt::ShiftModifier);
}

// Dragging extends from the anchor set by the press. Positions that are no cell, such as headers
// or scroll bars, leave the selection alone.
void BookView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const CellRef c = cellAt(event->position().toPoint());
    if (c.isValid()) moveActive(c.row, c.col, true);
}

void BookView::mouseDoubleClickEvent(QMouseEvent* event) {
    const CellRef c = cellAt(event->position().toPoint());
    // startEdit() edits the active cell, which the first press of the double click has normally
    // just set to this one.
    if (c.isValid() && !readOnly_ && book_->cellEditable(c.row, c.col)) startEdit(editText(c.row, c.col));
}

void BookView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming back to the window or closing a menu returns the focus to where it was; that does not
    // count as the user entering the grid.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    emit focusReceived();
}

void BookView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The editor's place was worked out for the old size, so the edit ends without being entered.
    if (editor_) cancelEdit();
    placeBars();
}

// --- editing

bool BookView::isEditing() const { return editor_ != nullptr; }

QString BookView::editText(int row, int col) const {
    // A hidden formula of a protected sheet is not shown for editing.
    if (book_->sheetProtected() && book_->format(row, col).hidden && book_->hasFormula(row, col)) return {};
    return book_->entry(row, col);
}

// Opens the editor over the active cell with `text` in it, or puts an editor already open to use
// again. The cell is scrolled into view first, since cellRect() is empty for one that is off the
// window. A cell in a row or column of no size cannot be edited.
void BookView::startEdit(const QString& text) {
    const CellRef a = book_->activeCell();
    ensureVisible(a.row, a.col);
    const QRect r = cellRect(a.row, a.col);
    if (r.isEmpty()) return;
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setObjectName(QStringLiteral("cellEditor"));
        editor_->setFrame(false);
        // The filter is a child of the editor and is deleted with it.
        editor_->installEventFilter(new EditKeys(editor_, [this](QKeyEvent* e) {
            switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // editCell_ still holds the cell after the editor has closed, and the move starts
                // there. The key is swallowed even when the entry is refused, so that the line
                // edit does not act on it as well.
                if (commitEdit()) moveActive(editCell_.row + 1, editCell_.col, false);
                return true;
            case Qt::Key_Tab:
                if (commitEdit()) moveActive(editCell_.row, editCell_.col + 1, false);
                return true;
            case Qt::Key_Escape: cancelEdit(); return true;
            default: return false;
            }
        }));
        // The line edit sends this when it loses the focus too, which is how a click on another
        // control enters the text. While the editor is being closed editor_ is already null, so
        // the signal does nothing then.
        connect(editor_, &QLineEdit::editingFinished, this, [this] {
            if (editor_ && !editor_->hasFocus()) commitEdit();
        });
    }
    editCell_ = a;
    // Watches the whole application, but only while an editor is open; commitEdit() and
    // cancelEdit() take it off again. Installing it a second time does not make it run twice.
    if (qApp) qApp->installEventFilter(this);
    // Narrow cells get a wider editor: for a cell of 64 pixels the right edge moves out by 56, to
    // 120 pixels from the cell's left.
    editor_->setGeometry(r.adjusted(1, 1, std::max(0, 120 - r.width()), 0));
    editor_->setText(text);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    // The cursor goes to the end with nothing selected, so the next key adds to the character that
    // opened the editor.
    editor_->end(false);
}

// True means that the editor was closed, even if a read-only cell let the text go unused. False
// means that no editor was open, that an entry is just being offered, or that it was refused and
// the editor stays.
bool BookView::commitEdit() {
    if (!editor_ || taking_) return false;
    const QString text = editor_->text();
    const CellRef c = editCell_;
    if (take_ && !readOnly_ && book_->cellEditable(c.row, c.col)) {
        // take_ may run code that moves the focus, for instance by opening a message, and that
        // would lead back here through editingFinished. While the flag is set neither commitEdit()
        // nor cancelEdit() does anything.
        taking_ = true;
        const bool taken = take_(c.row, c.col, text);
        taking_ = false;
        if (!taken) {
            // The refused entry stays in its editor, to be corrected or abandoned with Escape.
            if (editor_) {
                editor_->setFocus(Qt::OtherFocusReason);
                editor_->end(false);
            }
            return false;
        }
    }
    QLineEdit* e = editor_;
    // Cleared before the focus moves: the editor's editingFinished would otherwise enter the same
    // text a second time.
    editor_ = nullptr;
    if (qApp) qApp->removeEventFilter(this);
    e->setObjectName(QString());  // a closed editor is no longer the cell editor
    // The grid takes the focus back before its editor goes: a hidden editor that still had the focus
    // would hand it on to the window's next control, whose focus handlers would run for nothing (the
    // entry just taken would be offered for saving there). An entry taken because the user clicked another
    // control of the window leaves the focus where the user put it.
    const QWidget* now = QApplication::focusWidget();
    // The focus counts as moved on only if it is in this window or in a popup. With no focus at
    // all, or with it in some other window, the grid takes it.
    const bool focusMovedOn = now && now != e && now != this &&
                              (now->window() == window() || now->window()->windowType() == Qt::Popup);
    if (!focusMovedOn) setFocus(Qt::OtherFocusReason);
    e->hide();
    // Deleted later because this may be running inside the editor's own key filter or signal.
    e->deleteLater();
    if (readOnly_ || !book_->cellEditable(c.row, c.col)) return true;
    // With a take_ callback the storing is the callback's task, and only the signal follows here.
    // Without one the entry goes straight into the workbook.
    if (!take_) book_->setEntry(c.row, c.col, text, allowFormulas_);
    emit entryCommitted(c.row, c.col);
    return true;
}

// True for events that would start an action without first taking the focus from the editor, so
// that the action would run before the entry is in the workbook: shortcuts, and presses on buttons
// or a menu bar that take no focus on a click. Events within the view are left to its own
// handlers.
bool BookView::actsElsewhere(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::Shortcut && event->type() != QEvent::MouseButtonPress) return false;
    if (!window()->isActiveWindow()) return false;
    auto* widget = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    if (widget && (widget == this || isAncestorOf(widget))) return false;
    if (event->type() == QEvent::Shortcut) return true;  // a mnemonic, a menu's or an action's keys
    if (!widget || widget->window() != window()) return false;
    // A control that takes the focus on a click takes it from the editor first, which takes the entry.
    if (widget->focusPolicy() & Qt::ClickFocus) return false;
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QMenuBar*>(widget);
}

bool BookView::eventFilter(QObject* watched, QEvent* event) {
    // A refused entry stops the click or shortcut as well, so the user stays with the text to be
    // corrected. An accepted one lets the event go on to its target.
    if (editor_ && !taking_ && actsElsewhere(watched, event) && !commitEdit()) return true;
    return QWidget::eventFilter(watched, event);
}

// Drops the text without changing the workbook or emitting entryCommitted. As in commitEdit(),
// editor_ is cleared before setFocus(); the loss of focus would otherwise enter the abandoned
// text.
void BookView::cancelEdit() {
    if (!editor_ || taking_) return;
    QLineEdit* e = editor_;
    editor_ = nullptr;
    if (qApp) qApp->removeEventFilter(this);
    e->setObjectName(QString());  // a closed editor is no longer the cell editor
    setFocus(Qt::OtherFocusReason);  // before the editor goes, as when an entry is taken
    e->hide();
    e->deleteLater();
}

// --- painting

void BookView::paintCells(QPainter& p, const RangeRef& range, QPoint origin, double scale, bool gridLines,
                          bool selection) const {
    // The same rounding as colWidthPx() and rowHeightPx(), so that the cells meet the headers and
    // the active cell's frame. `scale` is a factor here, not a percentage.
    auto colW = [&](int c) {
        double chars = book_->columnWidth(c);
        return chars <= 0 ? 0 : int(std::round(std::round(chars * 7 + 5) * scale));
    };
    auto rowH = [&](int r) { return int(std::round(book_->rowHeight(r) * kScreenDpi / 72.0 * scale)); };
    const QList<RangeRef> sel = selection ? book_->selection() : QList<RangeRef>();
    const CellRef active = book_->activeCell();
    int y = origin.y();
    for (int r = range.top; r <= range.bottom; ++r) {
        const int h = rowH(r);
        int x = origin.x();
        for (int c = range.left; c <= range.right; ++c) {
            const int w = colW(c);
            const QRect cell(x, y, w, h);
            bool selected = false;
            for (const RangeRef& s : sel) selected = selected || s.contains(r, c);
            // The active cell keeps its plain background, which sets it apart within a selection.
            if (selected && !(active.row == r && active.col == c)) p.fillRect(cell, kSelectionColor);
            if (gridLines) {
                p.setPen(kGridColor);
                // Each cell draws its right and bottom line inside its own rectangle, so the fill
                // of the next cell does not cover them.
                p.drawLine(cell.topRight(), cell.bottomRight());
                p.drawLine(cell.bottomLeft(), cell.bottomRight());
            }
            x += w;
        }
        y += h;
    }
    // Texts after the grid, so a long label runs on over the empty cells to its right.
    y = origin.y();
    for (int r = range.top; r <= range.bottom; ++r) {
        const int h = rowH(r);
        int x = origin.x();
        for (int c = range.left; c <= range.right; ++c) {
            const int w = colW(c);
            const QString text = book_->text(r, c);
            if (!text.isEmpty() && w > 0) {
                const CellFormat f = book_->format(r, c);
                const Value v = book_->value(r, c);
                const QFont font = cellFont(f, scale);
                p.setFont(font);
                p.setPen(Qt::black);
                Qt::Alignment align = Qt::AlignLeft;
                // General alignment goes by the value: numbers to the right, logicals and errors
                // to the centre, texts to the left. An alignment set in the format comes before
                // that.
                if (f.align == Align::Right || (f.align == Align::General && v.isNumber())) align = Qt::AlignRight;
                if (f.align == Align::Center || (f.align == Align::General && (v.isBoolean() || v.isError()))) align = Qt::AlignHCenter;
                QRect box(x + 2, y, w - 4, h);
                QRect clip(x, y, w, h);
                // Like a spreadsheet, a text too wide for its cell runs on over the empty cells on the side it
                // is aligned away from: to the right when aligned left, to the left when aligned right.
                QString shown = text;
                if (v.isNumber()) {
                    // A number never runs on over its neighbours nor shows cut: too wide, it shows the mark.
                    shown = fitNumber(text, font, box.width());
                } else if (align == Qt::AlignLeft) {
                    int extra = 0;
                    // Adds the widths of empty cells up to the first filled one or the end of the
                    // painted range. With columns of 64 pixels and two empty neighbours the box
                    // grows from 60 to 188.
                    for (int n = c + 1; n <= range.right && book_->value(r, n).isEmpty(); ++n) extra += colW(n);
                    box.setWidth(box.width() + extra);
                    clip = box.adjusted(-2, 0, 0, 0);
                } else if (align == Qt::AlignRight) {
                    int extra = 0;
                    for (int n = c - 1; n >= range.left && book_->value(r, n).isEmpty(); --n) extra += colW(n);
                    box.setLeft(box.left() - extra);
                    clip.setLeft(clip.left() - extra);
                }
                p.save();
                p.setClipRect(clip);
                p.drawText(box, int(align | Qt::AlignBottom), shown);
                // Gives back the caller's clip before the next text.
                p.restore();
            }
            x += w;
        }
        y += h;
    }
}

QFont BookView::cellFont(const CellFormat& f, double scale) const {
    QFont font(f.fontName.isEmpty() ? QStringLiteral("Arial") : f.fontName);
    // Sized in pixels, not points, so that the painter's scaling alone decides the size on paper.
    // The default of 10 points is 13 pixels at scale 1. Qt accepts no size below 1.
    font.setPixelSize(std::max(1, int(std::round((f.fontSize > 0 ? f.fontSize : 10) * kScreenDpi / 72.0 * scale))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// The text itself if it fits, else as many '#' as the width holds: 60 pixels with a mark of 8 give
// seven. A very narrow column can make `width` negative; one mark is still returned.
QString BookView::fitNumber(const QString& text, const QFont& font, int width) {
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(text) <= width) return text;
    const int mark = std::max(1, metrics.horizontalAdvance(QLatin1Char('#')));
    return QString(std::max(1, width / mark), QLatin1Char('#'));
}

// The text as paintCells() draws it. Width, font and the 4 pixels of margin have to stay the same
// in both, or this would report marks where the grid shows the number. Texts come back whole, even
// where the grid clips them.
QString BookView::shownText(int row, int col) const {
    const QString text = book_->text(row, col);
    if (text.isEmpty() || !book_->value(row, col).isNumber()) return text;
    const double scale = scale_ / 100.0;
    const double chars = book_->columnWidth(col);
    const int width = chars <= 0 ? 0 : int(std::round(std::round(chars * 7 + 5) * scale));
    return fitNumber(text, cellFont(book_->format(row, col), scale), width - 4);
}

void BookView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int hw = headerWidth(), hh = headerHeight();
    // One row and column more than fit whole, to paint those cut by the edge: with ten whole rows
    // from row 1, rows 1 to 11 are painted.
    RangeRef visible{top_, left_, std::min(area_.lastRow, top_ + visibleRows()), std::min(area_.lastCol, left_ + visibleCols())};
    p.save();
    p.setClipRect(QRect(hw, hh, cellsWidth() - hw, cellsHeight() - hh));
    paintCells(p, visible, QPoint(hw, hh), scale_ / 100.0, gridLines_, true);
    const CellRef a = book_->activeCell();
    const QRect ar = cellRect(a.row, a.col);
    // Drawn after the cells so that neither fills nor grid lines cover the frame.
    if (!ar.isEmpty()) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(ar.adjusted(0, 0, -1, -1));
    }
    p.restore();
    if (!headers_) return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::round(10 * kScreenDpi / 72.0 * scale_ / 100.0))));
    p.setFont(font);
    int x = hw;
    for (int c = visible.left; c <= visible.right && x < cellsWidth(); ++c) {
        const QRect h(x, 0, colWidthPx(c), hh);
        p.fillRect(h, kHeaderColor);
        p.setPen(Qt::gray);
        p.drawRect(h.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(h, Qt::AlignCenter, columnName(c));
        x += h.width();
    }
    int y = hh;
    for (int r = visible.top; r <= visible.bottom && y < cellsHeight(); ++r) {
        const QRect h(0, y, hw, rowHeightPx(r));
        p.fillRect(h, kHeaderColor);
        p.setPen(Qt::gray);
        p.drawRect(h.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(h, Qt::AlignCenter, QString::number(r));
        y += h.height();
    }
    // The corner comes last and covers whatever reached into it.
    p.fillRect(QRect(0, 0, hw, hh), kHeaderColor);
}

// --- printing

BookView::PrintOutcome BookView::print(bool showDialog) {
    // Without a print area everything from A1 to the last used row and column is printed. An empty
    // workbook fails here, before a dialog is opened.
    std::optional<RangeRef> range = book_->printArea();
    if (!range) {
        if (book_->lastRow() == 0) return PrintOutcome::Failed;
        range = RangeRef{1, 1, book_->lastRow(), book_->lastCol()};
    }
    QPrinter printer(QPrinter::HighResolution);
    if (showDialog) {
        // A view made only to print is never shown: its dialog then belongs to the window the user works in, and
        // opens over it rather than in the screen's corner.
        QPrintDialog dialog(&printer, isVisible() ? this : QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return PrintOutcome::Cancelled;
    }
    return printRange(&printer, *range) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

bool BookView::printRange(QPagedPaintDevice* device, const RangeRef& range) const {
    if (!range.isValid()) return false;
    QPainter p;
    if (!p.begin(device)) return false;
    // Device units per screen pixel; the grid is laid out in screen pixels at 96 dpi.
    const double unit = device->logicalDpiX() / kScreenDpi;
    const QRect page = device->pageLayout().paintRectPixels(device->logicalDpiX());
    // The page in screen pixels, the unit of the column widths and row heights: at 600 dots per
    // inch one screen pixel is 6.25 device units.
    const double pageW = page.width() / unit, pageH = page.height() / unit;
    double contentW = 0, contentH = 0;
    std::vector<double> heights;
    for (int c = range.left; c <= range.right; ++c) contentW += std::round(book_->columnWidth(c) * 7 + 5);
    for (int r = range.top; r <= range.bottom; ++r) {
        heights.push_back(std::round(book_->rowHeight(r) * kScreenDpi / 72.0));
        contentH += heights.back();
    }
    double fit = 1;
    // Shrinks the whole range onto one page and never enlarges it. Content of 1000 by 500 on a
    // page of 700 by 1000 gives 0.7, the smaller of the two ratios.
    if (book_->printFit()) fit = std::min({1.0, pageW / std::max(1.0, contentW), pageH / std::max(1.0, contentH)});
    p.scale(unit * fit, unit * fit);
    // Pages of whole rows.
    int first = range.top;
    while (first <= range.bottom) {
        double used = 0;
        int last = first;
        // Row heights are unscaled, so the page's height is divided by `fit` to compare them. The
        // first row is taken whatever its height; a row taller than the page would otherwise keep
        // the outer loop from ever moving on.
        while (last <= range.bottom && (last == first || used + heights[size_t(last - range.top)] <= pageH / fit)) {
            used += heights[size_t(last - range.top)];
            ++last;
        }
        // The painter starts on the first page, so a new one is asked for only before the later
        // ones.
        if (first != range.top) device->newPage();
        // `last` is already one past the page's rows. The scale is 1 because the painter's own
        // transform does the scaling, and each page starts again at the origin.
        paintCells(p, RangeRef{first, range.left, last - 1, range.right}, QPoint(0, 0), 1.0, book_->printGridLines(), false);
        first = last;
    }
    return p.end();
}

}  // namespace vesk::book
