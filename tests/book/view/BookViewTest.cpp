// The grid widget on the offscreen platform: typing entries, the wheel rule, the shown area, selection by
// keyboard and mouse, the read-only attached view, the focus event, the view scale and printing a range.
#include "book/view/BookView.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPdfWriter>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

using namespace vesk::book;

namespace {

// Sends made-up Qt events straight to a BookView and then reads the result from the workbook
// behind it or from the view's own geometry. The fixture holds one view, and gtest builds a new
// fixture for each test, so cells, scroll position and protection left by one test do not reach
// the next. An entry goes from a key press on the view, through the line edit the view opens, into
// the active cell. Cells are given as row, then column, counted from one. The focus test builds a
// window of its own, because it needs a second control that could take the focus.
class BookViewTest : public ::testing::Test {
protected:
    // The size is fixed before the view is shown, so values that depend on the layout, such as
    // visibleRows(), come from a known 600 by 400 widget.
    void SetUp() override {
        view.resize(600, 400);
        view.show();
    }

    // sendEvent runs the handler before it returns and takes no ownership, so the event can live
    // on the stack. The target gets the key whether or not it has the focus, and no key release
    // follows.
    void key(QWidget* target, int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(target, &press);
    }
    // Types `text` into the active cell and ends it with Enter, as a user would.
    void type(const QString& text) {
        // The key code is 0, so the view has just the event's text to go by when it opens the
        // editor.
        key(&view, 0, text.left(1));
        // A failed ASSERT here returns from this helper alone; the calling test goes on with its
        // next line.
        ASSERT_TRUE(view.isEditing());
        auto* editor = view.findChild<QLineEdit*>("cellEditor");
        ASSERT_NE(editor, nullptr);
        // setText replaces what the first key put into the editor, so that character does not
        // appear twice.
        editor->setText(text);
        key(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    void wheel(int delta) {
        // The pixel delta is left empty and the step is given as an angle delta, where Qt counts
        // 120 for one notch of an ordinary wheel.
        QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
    void click(CellRef cell, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The point comes from the cell's rectangle as now drawn, so the cell has to be in sight.
        // A press without a release follows, so selection has to work on the press alone.
        QPoint at = view.cellRect(cell.row, cell.col).center();
        QMouseEvent e(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        QApplication::sendEvent(&view, &e);
    }

    BookView view;
};

TEST_F(BookViewTest, TypingPutsAnEntryAndMovesDown) {
    Workbook& wb = *view.workbook();
    int committed = 0;
    QObject::connect(&view, &BookView::entryCommitted, [&] { ++committed; });
    wb.setActiveCell(2, 2);
    type("1");
    EXPECT_TRUE(wb.value(2, 2).isNumber());
    EXPECT_EQ(wb.activeCell(), (CellRef{3, 2}));
    // Enter has moved the active cell to row 3, so the formula lands below the 1 in B2 and shows 1
    // * 2 = 2.
    type("=B2*2");
    EXPECT_EQ(wb.text(3, 2), "2");
    EXPECT_EQ(committed, 2);
    EXPECT_FALSE(view.isEditing());

    // Escape leaves the cell as it was.
    wb.setActiveCell(3, 2);
    // The 9 opens the editor over the formula; after Escape the cell must still show 2, not 9.
    key(&view, 0, "9");
    key(view.findChild<QLineEdit*>("cellEditor"), Qt::Key_Escape);
    EXPECT_EQ(wb.text(3, 2), "2");

    // With no editor open, the view handles Delete itself and empties the cell.
    key(&view, Qt::Key_Delete);
    EXPECT_TRUE(wb.value(3, 2).isEmpty());

    // With formulas off, an entry that starts with an equals sign is kept as typed; calculated, it
    // would show 2.
    view.setAllowFormulas(false);
    wb.setActiveCell(5, 1);
    type("=1+1");
    EXPECT_EQ(wb.text(5, 1), "=1+1");
}

TEST_F(BookViewTest, LockedCellsAndReadOnlyViewsTakeNoTyping) {
    Workbook& wb = *view.workbook();
    // No cell was locked by hand, so the refusal below shows that a cell is locked unless told
    // otherwise. The sheet stays protected when the same cell takes typing later.
    wb.setSheetProtected(true);
    wb.setActiveCell(1, 1);
    key(&view, 0, "5");
    EXPECT_FALSE(view.isEditing());
    wb.setSelectionProtection(false, false);
    type("5");
    EXPECT_EQ(wb.text(1, 1), "5");

    // The workbook is declared before the view attached to it, so it is destroyed after that view.
    Workbook other;
    other.setText(1, 1, "letter");
    BookView preview;
    preview.resize(300, 200);
    preview.show();
    preview.attach(&other, /*readOnly=*/true);
    EXPECT_EQ(preview.workbook(), &other);
    key(&preview, 0, "x");
    EXPECT_FALSE(preview.isEditing());
    EXPECT_EQ(other.text(1, 1), "letter");
    // Attaching null makes the view let go of the workbook it was lent.
    preview.attach(nullptr, false);
    EXPECT_NE(preview.workbook(), &other);
}

TEST_F(BookViewTest, WheelScrollsALineForExactNotchesAndAPageOtherwise) {
    // With 500 rows shown, a page up or down from row 100 stays clear of both ends, so no limit
    // hides the real step.
    view.setShownArea(1, 1, 500, 8);
    const int page = view.visibleRows();
    // A page must be clearly longer than a line, or the cases below could not tell the two steps
    // apart.
    ASSERT_GT(page, 3);
    struct Case {
        int delta;
        int move;  // rows, positive is down
    };
    // Exactly 120 either way moves one line; other deltas move a page, with the sign giving the
    // direction and 0 counting as down. With a page of 20 rows, 119 would go from row 100 to 80
    // and -1 to 120.
    const Case cases[] = {{120, -1}, {-120, 1}, {240, -page}, {-240, page}, {0, page}, {119, -page}, {-1, page}, {121, -page}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        view.scrollTo(100, 1);
        wheel(c.delta);
        EXPECT_EQ(view.topRow(), 100 + c.move);
    }
    view.scrollTo(1, 1);
    wheel(120);
    EXPECT_EQ(view.topRow(), 1);  // never above the shown area
}

TEST_F(BookViewTest, ShownAreaLimitsScrollingAndMoves) {
    Workbook& wb = *view.workbook();
    view.setShownArea(1, 1, 54, 8);  // A1:H54
    EXPECT_EQ(view.shownArea(), (ShownArea{1, 1, 54, 8}));
    // A target outside the area is pulled back to its last row and column, so even row 54 can
    // stand at the top of the view.
    view.scrollTo(100, 20);
    EXPECT_EQ(view.topRow(), 54);
    EXPECT_EQ(view.leftCol(), 8);
    view.scrollTo(1, 1);
    wb.setActiveCell(1, 8);
    key(&view, Qt::Key_Right);
    EXPECT_EQ(wb.activeCell(), (CellRef{1, 8}));
    // From row 1, 53 presses reach row 54; the other 27 must change nothing.
    for (int i = 0; i < 80; ++i) key(&view, Qt::Key_Down);
    EXPECT_EQ(wb.activeCell(), (CellRef{54, 8}));
    EXPECT_FALSE(view.cellRect(54, 8).isEmpty());  // scrolled into sight
}

TEST_F(BookViewTest, SelectionByKeyboardAndMouse) {
    Workbook& wb = *view.workbook();
    int moves = 0;
    // Connected before the click, so the count covers just the moves made in this test.
    QObject::connect(&view, &BookView::activeCellChanged, [&] { ++moves; });
    click({2, 2});
    EXPECT_EQ(wb.activeCell(), (CellRef{2, 2}));
    EXPECT_EQ(moves, 1);
    // A shift-click stretches the selection from the active cell B2 to row 4, column 3, which is
    // C4. The active cell itself stays put.
    click({4, 3}, Qt::ShiftModifier);
    ASSERT_EQ(wb.selection().size(), 1);
    EXPECT_EQ(wb.selection()[0], *RangeRef::parse("B2:C4"));
    EXPECT_EQ(wb.activeCell(), (CellRef{2, 2}));
    // Shift with an arrow moves the far corner, C4 to D4, not the active cell.
    key(&view, Qt::Key_Right, {}, Qt::ShiftModifier);
    EXPECT_EQ(wb.selection()[0], *RangeRef::parse("B2:D4"));
    // A plain arrow starts from the active cell B2, not from the far corner D4, and shrinks the
    // selection to the one cell it reaches.
    key(&view, Qt::Key_Left);
    EXPECT_EQ(wb.selection()[0], *RangeRef::parse("A2"));
}

TEST_F(BookViewTest, FocusEventAndViewScale) {
    int focus = 0;
    QObject::connect(&view, &BookView::focusReceived, [&] { ++focus; });
    // The event is delivered by hand, so the signal is tested without depending on the window
    // being active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&view, &in);
    EXPECT_EQ(focus, 1);

    const int w100 = view.cellRect(1, 1).width();
    view.setViewScale(200);
    EXPECT_EQ(view.viewScale(), 200);
    // One pixel of leeway covers rounding when the width is scaled.
    EXPECT_NEAR(view.cellRect(1, 1).width(), 2 * w100, 1);
    // A scale below the lowest allowed is raised to 10 rather than refused.
    view.setViewScale(5);
    EXPECT_EQ(view.viewScale(), 10);
}

// A window whose first control reacts to getting the focus (a list that offers to save a changed sheet):
// putting an entry, through the view or a taker, and abandoning one with Escape keep the focus in the view.
TEST(BookViewFocusTest, ClosingTheEditorPassesNoFocusToAnotherControl) {
    QWidget window;
    auto* list = new QLineEdit(&window);  // first in the window's focus order, as a site list is
    auto* sheet = new BookView(&window);
    sheet->setGeometry(0, 30, 600, 300);
    window.resize(600, 340);
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop, so it is polled for up to 100 rounds. Without an
    // active window the focus checks below would mean nothing.
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i) QApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    Workbook& wb = *sheet->workbook();
    bool modifiedWhenListFocused = false;
    int listFocused = 0;
    struct Spy : QObject {
        std::function<void()> onFocus;
        // Returning false lets the event go on to the list, so watching does not change how focus
        // behaves.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) onFocus();
            return false;
        }
    } spy;
    spy.onFocus = [&] {
        ++listFocused;
        // Once true, the flag stays true, so a single bad moment is still seen at the end of the
        // test.
        modifiedWhenListFocused = modifiedWhenListFocused || wb.modified();
    };
    // The filter goes in after the window is active, so focus the list may have received at the
    // start is not counted.
    list->installEventFilter(&spy);
    const auto enter = [&](CellRef cell, const QString& text, int endKey) {
        wb.setActiveCell(cell.row, cell.col);
        // The view needs the focus before its editor opens, as it would when a user types.
        sheet->setFocus();
        QKeyEvent first(QEvent::KeyPress, 0, Qt::NoModifier, text.left(1));
        QApplication::sendEvent(sheet, &first);
        auto* editor = sheet->findChild<QLineEdit*>("cellEditor");
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent end(QEvent::KeyPress, endKey, Qt::NoModifier);
        QApplication::sendEvent(editor, &end);
        QApplication::processEvents();
    };
    // The pass without a taker comes first, because a taker stays set once it is given.
    for (const bool taker : {false, true}) {
        SCOPED_TRACE(taker ? "entries put by a taker" : "entries put by the view");
        if (taker)
            sheet->setEntryTaker([&wb](int row, int col, const QString& entry) {
                wb.setEntry(row, col, entry);
                return true;
            });
        // The flag is cleared for each pass, so a change from the pass before is not taken for one
        // of this pass.
        wb.setModified(false);
        enter({9, 4}, QStringLiteral("5000"), Qt::Key_Return);
        EXPECT_EQ(wb.number(9, 4), 5000);
        enter({10, 4}, QStringLiteral("7"), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isEditing());
        EXPECT_TRUE(sheet->hasFocus());
    }
    EXPECT_EQ(listFocused, 0);
    EXPECT_FALSE(modifiedWhenListFocused) << "the other control had the focus while the sheet was changed";
}

// Dark pixels of the view's picture inside `area`.
int inkIn(const QImage& picture, const QRect& area) {
    int ink = 0;
    // QRect's right() and bottom() are the last pixels inside, hence the <=. The area is in widget
    // coordinates, which match the picture's pixels as long as its device pixel ratio is 1.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ink += qGray(picture.pixel(x, y)) < 128;
    return ink;
}

TEST_F(BookViewTest, ATextTooWideRunsOnOverEmptyCellsAwayFromItsAlignment) {
    Workbook& wb = *view.workbook();
    // Equal, narrow columns make sure the label cannot fit into one cell.
    for (int c = 1; c <= 3; ++c) wb.setColumnWidth(c, 8);
    CellFormat right;
    right.align = Align::Right;
    const QString wide = QStringLiteral("A label much wider than its cell:");
    // Aligned right with an empty cell to its left, aligned left with an empty cell to its right,
    // aligned right beside a cell that holds something.
    wb.setText(1, 2, wide);
    wb.setFormat(1, 2, right);
    wb.setText(2, 2, wide);
    wb.setText(3, 1, QStringLiteral("x"));
    wb.setText(3, 2, wide);
    wb.setFormat(3, 2, right);
    QApplication::processEvents();
    const QImage picture = view.grab().toImage();
    // Trims one pixel at the left and top and two at the right and bottom, so grid lines at the
    // cell's edge are not counted as ink.
    const auto inner = [&](int r, int c) { return view.cellRect(r, c).adjusted(1, 1, -2, -2); };
    // The x in A3 puts ink at the left of its cell, so just the half next to the label is searched
    // for overrun.
    const auto rightHalf = [&](int r, int c) {
        const QRect cell = inner(r, c);
        return QRect(cell.center().x(), cell.top(), cell.width() / 2, cell.height());
    };
    EXPECT_GT(inkIn(picture, inner(1, 1)), 0) << "a right-aligned label stopped at its own cell";
    EXPECT_GT(inkIn(picture, inner(2, 3)), 0) << "a left-aligned label stopped at its own cell";
    EXPECT_EQ(inkIn(picture, rightHalf(3, 1)), 0) << "a label ran on over a cell that holds something";
}

TEST_F(BookViewTest, PrintsARangeToAPagedDevice) {
    vesk::test::TestFolder folder;
    Workbook& wb = *view.workbook();
    // Rows 71 to 112 match the print area set below, so the range starts well away from the top of
    // the sheet.
    for (int r = 71; r <= 112; ++r) wb.setText(r, 1, QStringLiteral("Letter line %1").arg(r));
    wb.setPrintArea("$A$71:$G$112");
    wb.setPrintFit(true);
    const QString path = folder.file("letter.pdf");
    {
        // The writer lives in its own block because the file is complete only once it is
        // destroyed; reading earlier could find a partial PDF.
        QPdfWriter pdf(path);
        EXPECT_TRUE(view.printRange(&pdf, *wb.printArea()));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The size check rules out a file that has a valid header but next to no content.
    EXPECT_GT(file.size(), 1000);
}

}  // namespace
