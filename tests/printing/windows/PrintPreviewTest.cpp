// The print preview window over an opener's return, and the transmittal letter printed to a PDF file
// through the workbook printing.
#include <QFile>
#include <QKeyEvent>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/TransmittalLetter.h"
#include "printing/windows/LetterAndPreview.h"
#include "printing/windows/frmPrintPreview.h"
#include "support/Fakes.h"
#include "printing/NoPickList.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"
#include "support/StagedFiles.h"

using namespace vesk;

namespace {

// The main window stand-in: its sheet F1Book1 shows the main return, read from the template.
class Opener : public QWidget, public MainView {
public:
    // Once attached, the sheet's workbook is the main return's own, so reading the template here
    // fills the return that the preview and the letter work on. The sheet is a child widget and is
    // deleted with the opener.
    explicit Opener(OpenReturns& returns) {
        sheet = new book::BookView(this);
        sheet->setObjectName(QStringLiteral("F1Book1"));
        sheet->attach(&returns.main().book(), false);
        EXPECT_TRUE(sheet->workbook()->read(test::stagedFile("Prog.vts")));
    }
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return this; }
    void focusWorkbook() override {}
    void focusPickList() override {}
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}
    book::BookView* sheet;
    test::NoPickList list;
};

struct Preview : ::testing::Test {
    Preview() {
        setMainView(&opener);
    }
    // The body runs before the members are destroyed, so the global main view is cleared while
    // opener still exists.
    ~Preview() override {
        setMainView(nullptr);
    }
    // The shown area of a region of the return, by its cells ("BE4:BN132").
    static book::ShownArea area(const char* cells) {
        // The parse result is used unchecked, so cells must be a valid range. "BE4:BN132" gives
        // top 4, left 57, bottom 132 and right 66.
        const auto r = book::RangeRef::parse(QString::fromLatin1(cells));
        return {r->top, r->left, r->bottom, r->right};
    }
    // The enabled state of the five form buttons, in the order st1, st2, st4, st8, st14. Comparing
    // them as one value catches a button that is wrongly on as well as one wrongly off.
    struct Availability {
        bool st1, st2, st4, st8, st14;
        friend bool operator==(const Availability&, const Availability&) = default;
    };
    static Availability availability(const frmPrintPreview& w) {
        return {w.Command2->isEnabled(), w.ctlST2->isEnabled(), w.ctlST4->isEnabled(), w.ctlST8->isEnabled(),
                w.ctlST14->isEnabled()};
    }
    test::TestFolder folder;
    test::RecordingWindowHost host;
    OpenReturns returns;
    // Must come after returns, which its constructor reads from.
    Opener opener{returns};
};

TEST_F(Preview, OpensReadOnlyOnTheOpenersReturn) {
    frmPrintPreview w(returns, &opener);
    EXPECT_EQ(w.windowTitle(), "Print Preview");
    EXPECT_EQ(w.F1Book1->workbook(), opener.sheet->workbook());
    EXPECT_TRUE(w.F1Book1->isReadOnly());
    EXPECT_EQ(w.F1Book1->shownArea(), area("BE4:BN132"));
    EXPECT_EQ(w.Command11->toolTip(), "Close Print Preview");
    EXPECT_EQ(w.ctlST14->text(), "ST14");

    // Typing into the preview changes nothing of the return.
    book::Workbook& wb = *opener.sheet->workbook();
    // Clears the mark left by earlier changes, so the last check sees only what the key presses
    // do.
    wb.setModified(false);
    w.show();
    w.F1Book1->setFocus();
    const book::CellRef cell = wb.activeCell();
    const QString before = wb.entry(cell.row, cell.col);
    QTest::keyClicks(w.F1Book1, "99");
    QTest::keyClick(w.F1Book1, Qt::Key_Return);
    QTest::keyClick(w.F1Book1, Qt::Key_Delete);
    EXPECT_EQ(wb.entry(cell.row, cell.col), before);
    EXPECT_FALSE(wb.modified());
}

TEST_F(Preview, SingleSiteWithoutCompanionsOffersOnlyTheST1) {
    frmPrintPreview w(returns, &opener);
    EXPECT_EQ(availability(w), (Availability{true, false, false, false, false}));
    // Scrolls away first, so the click has to bring the view back to row 4 and column 57, which is
    // BE.
    w.F1Book1->scrollTo(100, 60);
    w.Command2->click();
    // The button shows the form down to row 120, while the window opened on an area down to row
    // 132.
    EXPECT_EQ(w.F1Book1->shownArea(), area("BE4:BN120"));
    EXPECT_EQ(w.F1Book1->topRow(), 4);
    EXPECT_EQ(w.F1Book1->leftCol(), 57);
}

TEST_F(Preview, SingleSiteST8FollowsTheTireTaxMarker) {
    book::Workbook& wb = *opener.sheet->workbook();
    wb.setNumber(64, 9, 1);  // I64, the ST-8 flag
    wb.setText(4, 5, "0621");
    wb.recalc();
    // B152 must read "1" after the recalculation for the ST-8 button checks below to mean
    // anything.
    ASSERT_EQ(wb.text(152, 2), "1");
    gbl().gblST4Flag = 1;
    gbl().gblST14Default = 1;
    frmPrintPreview w(returns, &opener);
    // ST-2 stays off for a single site even with the other forms on offer.
    EXPECT_EQ(availability(w), (Availability{true, false, true, true, true}));
    w.ctlST8->click();
    EXPECT_EQ(w.F1Book1->shownArea(), area("BZ4:CG63"));
    w.ctlST14->click();
    EXPECT_EQ(w.F1Book1->shownArea(), area("BE178:BM198"));
    EXPECT_EQ(w.F1Book1->topRow(), 178);
    w.ctlST4->click();
    EXPECT_EQ(w.F1Book1->shownArea(), area("BP4:BW57"));
}

// E4 and gblPeriodCode are set to opposite months and then swapped, so a window that read the
// wrong one would fail both times. Each month gets a window of its own, built after its periods
// are set.
TEST_F(Preview, MultiSiteST8InQuarterEndMonthsOnly) {
    gbl().gblMultiLocFlag = 2;
    gbl().gblST8Default = 1;
    // The shown return's own period (E4) decides; the program's current period says the opposite.
    returns.current().book().setText(4, 5, "0521");
    gbl().gblPeriodCode = "0621";
    frmPrintPreview may(returns, &opener);
    EXPECT_EQ(availability(may), (Availability{true, true, false, false, false}));
    returns.current().book().setText(4, 5, "0621");
    gbl().gblPeriodCode = "0521";
    frmPrintPreview june(returns, &opener);
    EXPECT_TRUE(june.ctlST8->isEnabled());
    june.ctlST8->click();
    EXPECT_EQ(june.F1Book1->shownArea(), area("BZ4:CG63"));
    june.ctlST2->click();
    EXPECT_EQ(june.F1Book1->shownArea(), area("AJ2:AR57"));
    EXPECT_EQ(june.F1Book1->topRow(), 2);
    // Column 36 is AJ, the left edge of the ST-2 area.
    EXPECT_EQ(june.F1Book1->leftCol(), 36);
    // Without the ST-8 the button keeps its state.
    gbl().gblST8Default = 0;
    june.F1Book1_GotFocus();
    EXPECT_TRUE(june.ctlST8->isEnabled());
}

// The opener's sheet still shows the main return, so the preview must choose the home workbook
// because of the multi-site flag and not copy the opener.
TEST_F(Preview, AMultiSiteReturnIsShownFromTheConsolidatedReturn) {
    gbl().gblMultiLocFlag = 2;
    frmPrintPreview w(returns, &opener);
    EXPECT_EQ(w.F1Book1->workbook(), &returns.st2Home().book());
    EXPECT_TRUE(w.F1Book1->isReadOnly());
}

TEST_F(Preview, PrintShowsThePrintingWindowAndClosesThePreview) {
    // Made with new because WA_DeleteOnClose deletes the window when it closes; one on the stack
    // would be destroyed twice. The QPointer turns null when that happens.
    auto* w = new frmPrintPreview(returns, &opener);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmPrintPreview> alive(w);
    w->show();
    w->Command6->click();
    EXPECT_EQ(host.shownNames(), QStringList({"frmPrintingMsg"}));
    EXPECT_EQ(host.shown()[0].owner, w);
    // No event loop runs here, so the deferred delete that the close posts has to be delivered by
    // hand. The owner check above comes first, while the window still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Preview, RegisteredWithTheWindowHostAndTheLetterHookInstalled) {
    WidgetWindowHost widgets;
    registerPrintingWindows(widgets, returns);
    ASSERT_TRUE(widgets.showModeless(QStringLiteral("frmPrintPreview"), &opener));
    auto* w = qobject_cast<frmPrintPreview*>(widgets.find(QStringLiteral("frmPrintPreview")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->F1Book1->workbook(), opener.sheet->workbook());
    w->Command11->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(widgets.find(QStringLiteral("frmPrintPreview")), nullptr);

    // Emptied first, so a hook set earlier cannot pass for the one installed here, and emptied
    // again at the end for the tests that follow.
    worksheetHooks().printTransmittalLetter = {};
    installLetterAndPreviewHooks();
    EXPECT_TRUE(bool(worksheetHooks().printTransmittalLetter));
    worksheetHooks().printTransmittalLetter = {};
}

// Runs the letter through to a real PDF: the print writes the body into the main return and calls
// the hook, which draws the area it is given through a view of its own.
TEST(LetterPrint, PrintsTheLetterBlockToAPdfFile) {
    test::TestFolder folder;
    folder.write("program/Trans.prn", "Thank you for your business.\r\nCall with any questions.\r\n");
    OpenReturns returns;
    Opener opener(returns);
    setMainView(&opener);
    const QString pdf = folder.file("letter.pdf");
    // The hook holds pdf by reference, so it is emptied right after the print and before that
    // string goes out of scope.
    worksheetHooks().printWorkbookArea = [&pdf](book::Workbook& wb, const QString& area) {
        book::BookView view;
        view.attach(&wb, true);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        EXPECT_TRUE(view.printRange(&printer, *book::RangeRef::parse(area)));
    };
    printing::PrintTransmittalLetter(returns);
    worksheetHooks().printWorkbookArea = {};
    setMainView(nullptr);

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The line break in the pattern keeps the page tree's "/Type /Pages" entry out of the count.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);  // the letter is one page
    EXPECT_EQ(returns.main().book().text(101, 1), "Thank you for your business.");
}

}  // namespace
