// The ST-1-X window: its instructions, the client check of the column buttons, Show/Edit and Print Instructions.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "amended/ST1XData.h"
#include "amended/windows/frmST1X.h"
#include "platform/Paths.h"
#include "support/CupsServer.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/OpenReturn.h"

using namespace vesk;

TEST(frmST1X, ShowsItsControlsAndInstructions) {
    OpenReturns returns;
    frmST1X w(returns.main());
    EXPECT_EQ(w.windowTitle(), "ST-1-X");
    EXPECT_EQ(w.buttST1X_ColumnA->text(), "Save Original Return  ( Column A)");
    const QString text = frmST1X::instructions();
    // The text breaks its lines with CR LF, while toPlainText gives a bare line feed for each
    // break; both counts must be 27, or the text box has lost or gained lines.
    EXPECT_EQ(text.count("\r\n"), 27);
    EXPECT_TRUE(text.endsWith("          \r\n"));
    EXPECT_TRUE(text.contains("Close \r\nthis screen.\r\n"));
    EXPECT_EQ(w.Text1->toPlainText().count('\n'), 27);
}

TEST(frmST1X, ColumnButtonsNeedAPickedClient) {
    test::TestFolder folder;
    QDir().mkpath(fixedPaths().pdfFolder);
    test::ScriptedMessageBoxes boxes;
    // One answer is queued for each of the two clicks below.
    boxes.answer(vbOK).answer(vbOK);
    OpenReturns returns;
    frmST1X w(returns.main());
    w.buttST1X_ColumnA->click();
    w.buttST1X_ColumnB->click();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "No Current Client/Return");
    EXPECT_EQ(boxes.texts()[1], "Have to pick a client before you can do this...");
    // The refusal must come before anything is written, so no data file may exist.
    EXPECT_FALSE(QFile::exists(amended::st1xDataPath()));
}

TEST(frmST1X, ShowEditTellsWhenNothingWasSaved) {
    test::TestFolder folder;
    QDir().mkpath(fixedPaths().pdfFolder);
    // With the form in place only the saved data is missing, so the message has to be the one that
    // names Column A.
    QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/data/ship/ST-1-X.pdf"), programFile("ST-1-X.pdf"));
    test::ScriptedMessageBoxes boxes;
    test::RecordingShell shell;
    boxes.answer(vbOK);
    OpenReturns returns;
    frmST1X w(returns.main());
    w.Open_ST1X->click();
    EXPECT_TRUE(QFile::exists(fixedPaths().pdfFolder + "/ST-1-X.pdf"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains("Column A"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Print Instructions goes through the print dialog and the print system as the letter does: a PCL printer receives
// PCL made by the print system, never the PDF of the page sent raw.
TEST(frmST1X, PrintInstructionsReachesAPclPrinterAsPcl) {
    test::TestFolder folder;
    test::CupsServer cups;
    QString why;
    if (!cups.start(why, test::CupsServer::Driver::PclLaser)) GTEST_SKIP() << why.toStdString();
    OpenReturns returns;
    frmST1X w(returns.main());
    w.show();

    // The user presses Print in the print dialog as soon as it shows.
    bool dialogShown = false;
    // A modal dialog runs its own event loop inside the click on Print Instructions, which does
    // not return until the dialog closes. The timer must therefore be running before that click,
    // and it fires within the nested loop.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        // No print dialog is up yet, so the next tick, 20 ms later, looks again.
        if (!dialog) return;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            // A button's text may carry a mnemonic mark, as in "&Print", so the ampersand is
            // dropped from this copy before comparing.
            if (b->text().remove(QLatin1Char('&')) != QLatin1String("Print")) continue;
            dialogShown = true;
            // Stopped before the click, because events handled while the dialog closes could
            // otherwise bring another tick and a second click.
            answer.stop();
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    });
    answer.start(20);
    QTest::mouseClick(w.buttPrintInstructions, Qt::LeftButton);
    EXPECT_TRUE(dialogShown);

    // Printing goes on outside this process, so the test waits up to 60 seconds for one job to
    // arrive.
    const QList<QByteArray> jobs = cups.waitForJobs(1, 60000);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_FALSE(jobs[0].contains("%PDF")) << jobs[0].left(16).toHex().constData();
    // The literal is split because E is a hex digit: written as one, "\x1bE" would be read as a
    // single escape and not as ESC followed by E.
    EXPECT_TRUE(jobs[0].startsWith("\x1b" "E")) << jobs[0].left(16).toHex().constData();  // a PCL printer reset
    EXPECT_TRUE(jobs[0].contains("\x1b*r")) << "no raster graphics: " << jobs[0].toPercentEncoding().left(64).constData();
}
