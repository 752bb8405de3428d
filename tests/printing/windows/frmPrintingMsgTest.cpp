// The printing message window runs the return print while it shows and then closes.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/PrintDesk.h"
#include "printing/windows/frmPrintingMsg.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

using namespace vesk;

TEST(frmPrintingMsg, RunsThePrintWhileShownAndCloses) {
    setMainView(nullptr);
    test::TestFolder folder;
    gbl().gblPrintMethod = "PDF";
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);  // the program folder holds no form overlays: the print says so, proof that it ran
    OpenReturns returns;
    WidgetWindowHost host;
    registerPrintReturnWindows(host, returns);

    host.showModal("frmPrintingMsg");

    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Print Problem");
    EXPECT_TRUE(boxes.texts()[0].startsWith("The return was not printed.")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(QFile::exists(folder.file("program/ST1Front.LDT")));  // the open return's pages
    EXPECT_TRUE(host.openWindows().isEmpty());
}

// The print waits for the window to be on the screen; Escape or the close box meanwhile do not
// end the window without its print.
TEST(frmPrintingMsg, ClosingItBeforeThePrintStillPrints) {
    setMainView(nullptr);
    test::TestFolder folder;
    gbl().gblPrintMethod = "PDF";
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);
    OpenReturns returns;
    WidgetWindowHost host;
    registerPrintReturnWindows(host, returns);
    // The close is tried on the printing message itself as soon as it is the modal window, before its print.
    QString closed;
    int boxesWhenClosed = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !closed.isEmpty()) return;
        closed = w->objectName();
        boxesWhenClosed = int(boxes.shown().size());
        w->close();
        poll.stop();
    });
    poll.start(0);

    host.showModal("frmPrintingMsg");

    EXPECT_EQ(closed, "frmPrintingMsg");
    EXPECT_EQ(boxesWhenClosed, 0);  // the print had not run yet when the window was closed
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Print Problem");
    EXPECT_TRUE(host.openWindows().isEmpty());
}

namespace {

// Notes which window is on the screen, and what it says, when the PDF is handed to the viewer.
class ObservingShell : public ShellService {
public:
    ObservingShell() { setShellService(this); }
    ~ObservingShell() override { setShellService(nullptr); }
    bool openDocument(const QString& path) override {
        opened << path;
        if (QWidget* w = QApplication::activeModalWidget()) {
            window = w->objectName();
            if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("Text1"))) message = text->text();
            visible = w->isVisible();
        }
        return true;
    }
    bool isBrowserRegistered() override { return true; }
    bool openInTextEditor(const QString&) override { return true; }
    QStringList opened;
    QString window, message;
    bool visible = false;
};

}  // namespace

// A real client's return printed to PDF from the window: the message is up while the print runs, the PDF and its
// archive copy are made, and the window is gone afterwards.
TEST(frmPrintingMsg, ShowsItsMessageWhileARealReturnIsPrintedToPdf) {
    test::PrintDesk desk("Paper", "Check");
    gbl().gblPrintMethod = "PDF";
    ObservingShell shell;
    WidgetWindowHost host;
    registerPrintReturnWindows(host, desk.returns);

    host.showModal("frmPrintingMsg");

    EXPECT_EQ(shell.window, "frmPrintingMsg");
    EXPECT_TRUE(shell.visible);
    EXPECT_EQ(shell.message, "Printing... Please Wait.");
    EXPECT_EQ(shell.opened, QStringList{desk.pdfFolder() + "/VTPDF.pdf"});
    EXPECT_TRUE(desk.folder.read("home/VeskTaxPDF/VTPDF.pdf").startsWith("%PDF-"));
    EXPECT_TRUE(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"));
    EXPECT_TRUE(host.openWindows().isEmpty());
    EXPECT_TRUE(desk.boxes.shown().isEmpty());
}
