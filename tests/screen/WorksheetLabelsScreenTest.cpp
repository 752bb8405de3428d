// The return's labels on a real X display (at 96 and at 120 dpi): the prepayment lines of the main
// window's worksheet, and the ST-14 as the print preview shows it on the screen with its title and line
// labels beside amounts shown whole. Each is read from the screen, from the framebuffer and through the
// root window.
#include <QDialog>
#include <QTimer>

#include "book/Workbook.h"
#include "book/view/BookView.h"
#include "platform/WindowHost.h"
#include "printing/windows/frmPrintPreview.h"
#include "screen/ProgramScreenTest.h"

namespace vesk::test {
namespace {

constexpr double kLabelsMostlyBlack = 0.25, kLeastWhite = 0.3;  // the sheet's cells are white

class WorksheetLabelsScreenTest : public ProgramScreenTest {
protected:
    // Reads `window` from the screen; says what is not painted.
    void read(QWidget* window, const QString& name) {
        QTest::qWait(100);  // what it painted on its exposure reaches the screen
        const QString dpi = QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
        const QImage shot = XScreen::instance().grab(window);
        const QImage throughRoot = XScreen::instance().grabThroughRoot(window);
        keepScreenshot(shot, QStringLiteral("%1-%2dpi").arg(name, dpi));
        keepScreenshot(throughRoot, QStringLiteral("root-%1-%2dpi").arg(name, dpi));
        for (const QImage& image : {shot, throughRoot})
            if (blackShare(image) >= kLabelsMostlyBlack || colourShare(image, Qt::white) < kLeastWhite) unpainted << name;
    }
    QStringList unpainted;
};

TEST_F(WorksheetLabelsScreenTest, PrepaymentLinesAndTheST14ScreenViewShowTheirLabels) {
    auto* sheet = main->findChild<book::BookView*>(QStringLiteral("F1Book1"));
    ASSERT_NE(sheet, nullptr);
    // As the window opens, the worksheet's columns A to H are in sight whole: the amounts in H need
    // no scrolling.
    const QRect columnH = sheet->cellRect(1, 8);
    ASSERT_FALSE(columnH.isEmpty());
    EXPECT_LE(columnH.right(), sheet->width()) << "column H cut at " << sheet->width() - columnH.left() << " of "
                                               << columnH.width() << " pixels";
    sheet->scrollTo(33, 1);  // lines 15 to 25 of the ST-1 worksheet
    ASSERT_FALSE(sheet->cellRect(40, 6).isEmpty()) << "line 18 in sight";
    EXPECT_EQ(sheet->workbook()->text(39, 6), "Pre-paid tax");
    EXPECT_EQ(sheet->workbook()->text(40, 6), "Qtr-Monthly pmts");
    sheet->update();
    read(main, QStringLiteral("worksheet-lines-17-18"));

    // A June return with soft drink receipts and tires sold, so that the ST-14 shows its period, due
    // date, account and figures beside the labels, and the ST-8 its amounts.
    book::Workbook& book = *sheet->workbook();
    book.setText(2, 3, QStringLiteral("1234-5678"));
    book.setText(3, 3, QStringLiteral("JUN 1 - JUN 30, 2021"));
    book.setText(4, 3, QStringLiteral("JUL 20, 2021"));
    book.setText(4, 5, QStringLiteral("0621"));
    book.setNumber(31, 14, 1);      // N31, the soft drink tax marker
    book.setNumber(32, 14, 52000);  // N32, receipts without the tax
    book.setNumber(152, 2, 1);      // B152, the tire tax marker
    book.setNumber(153, 2, 100);    // B153, tires sold
    book.recalc();
    ASSERT_EQ(book.text(183, 65).trimmed(), "53,560.00");
    std::unique_ptr<QWidget> built(programWindowHost().build(QStringLiteral("frmPrintPreview"), main));
    auto* preview = qobject_cast<frmPrintPreview*>(built.get());
    ASSERT_NE(preview, nullptr);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    preview->showRegion(kPreviewST14);
    ASSERT_FALSE(preview->F1Book1->cellRect(179, 57).isEmpty()) << "the title in sight";
    EXPECT_EQ(preview->F1Book1->workbook()->text(179, 57), "ST-14   Chicago Soft Drink Tax Return");
    read(preview, QStringLiteral("preview-st14"));
    // The ST-8's amounts stand in its view's last column too.
    preview->showRegion(kPreviewST8);
    read(preview, QStringLiteral("preview-st8"));
    preview->close();

    EXPECT_TRUE(unpainted.isEmpty()) << unpainted.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace vesk::test
