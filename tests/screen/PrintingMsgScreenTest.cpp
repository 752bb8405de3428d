// The printing message window on a real X display: its message is on the screen while the return
// prints (the print holds the program until it is done), read from the screen's pixels when the PDF
// is handed to the viewer, at 96 and at 120 dpi.
#include <QApplication>
#include <QLineEdit>

#include "core/Globals.h"
#include "platform/Shell.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/PrintDesk.h"
#include "printing/windows/frmPrintingMsg.h"
#include "support/XScreen.h"

namespace vesk::test {
namespace {

// Reads the modal window from the screen when the finished PDF is handed to the viewer.
class ScreenReadingShell : public ShellService {
public:
    ScreenReadingShell() { setShellService(this); }
    ~ScreenReadingShell() override { setShellService(nullptr); }
    bool openDocument(const QString&) override {
        if (QWidget* w = QApplication::activeModalWidget()) {
            window = w->objectName();
            shot = XScreen::instance().grab(w);
        }
        return true;
    }
    bool isBrowserRegistered() override { return true; }
    bool openInTextEditor(const QString&) override { return true; }
    QString window;
    QImage shot;
};

using PrintingMsgScreenTest = ScreenTest;

TEST_F(PrintingMsgScreenTest, TheMessageIsOnTheScreenWhileTheReturnPrints) {
    PrintDesk desk("Paper", "Check");
    gbl().gblPrintMethod = "PDF";
    ScreenReadingShell shell;
    WidgetWindowHost host;
    registerPrintReturnWindows(host, desk.returns);

    host.showModal(QStringLiteral("frmPrintingMsg"));

    ASSERT_EQ(shell.window, "frmPrintingMsg");
    keepScreenshot(shell.shot, QStringLiteral("frmPrintingMsg-printing-%1dpi").arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
    EXPECT_LT(blackShare(shell.shot), 0.25);
    EXPECT_GT(colourShare(shell.shot, QApplication::palette().color(QPalette::Base)), 0.2);  // the message's field
}

}  // namespace
}  // namespace vesk::test
