// The splash, About and help windows under the offscreen platform.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "core/Links.h"
#include "core/windows/InfoWindows.h"
#include "support/Fakes.h"

using namespace vesk;

// Checks the texts of the information windows and what their links do when the browser cannot be
// used. RecordingShell stands in for the system shell and keeps the addresses passed to it, while
// ScriptedMessageBoxes gives the prepared answers and keeps the texts shown. Both are set up
// before a click, since the handler runs to its end within the call.
TEST(InfoWindows, SplashAndAboutShowTheVersionAndAKeyClosesTheSplash) {
    EXPECT_TRUE(versionText().startsWith("Version "));
    EXPECT_EQ(versionText().count('.'), 2);
    // On the heap, because WA_DeleteOnClose makes the window delete itself.
    auto* splash = new frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmSplash> alive(splash);
    splash->show();
    EXPECT_EQ(splash->lblVersion->text(), versionText());
    EXPECT_EQ(splash->lblProductName->text(), "Vesk Tax -IL");
    QTest::keyClick(splash, Qt::Key_A);
    QApplication::processEvents();
    // No event loop runs here, and processEvents() leaves deferred deletions waiting, so they are
    // sent explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());

    frmAbout about;
    EXPECT_EQ(about.windowTitle(), "About Vesk Tax-IL");
    EXPECT_EQ(about.lblTitle->text(), "Vesk Tax-IL");
    EXPECT_EQ(about.lblVersion->text(), versionText());
    EXPECT_EQ(about.findChild<QPushButton*>("cmdSysInfo")->text(), "&System Info...");
}

TEST(InfoWindows, FailedLaunchMarksOnlyTheClickedLink) {
    test::RecordingShell shell;
    test::ScriptedMessageBoxes boxes;
    shell.openResult = false;
    boxes.answer(vbOK);
    {
        frmHelp1 help;
        help.Label2_Click();
        EXPECT_EQ(help.Label2->text(), "Error");
        EXPECT_EQ(help.Label3->text(), "Link to IDOR Sales Tax Rate Finder");
        EXPECT_EQ(help.Label1->text(), "Link to Latest IDOR Sales Tax Rate Changes");
    }
    EXPECT_EQ(boxes.texts(), QStringList({"Unable to launch Web Browser."}));
    EXPECT_EQ(shell.opened, QStringList({"http://www.rorurez.com/Vesk%20Tax%20Electronic%20Filing%20Instructions.pdf"}));
    // The error mark belongs to the one window's label: a newly made window has its link text
    // again.
    frmHelp1 again;
    EXPECT_EQ(again.Label2->text(), "Link to Vesk Tax efile Instructions");
}

TEST(InfoWindows, NoBrowserIsSaidAndNothingOpened) {
    test::RecordingShell shell;
    test::ScriptedMessageBoxes boxes;
    shell.browserRegistered = false;
    boxes.answer(vbOK);
    frmHelp1 help;
    help.Label3_Click();
    EXPECT_EQ(boxes.texts(), QStringList({"Unable to find Web Browser."}));
    // The browser is looked for before anything is opened, and the label keeps its text in this
    // case.
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_EQ(help.Label3->text(), "Link to IDOR Sales Tax Rate Finder");
}

TEST(InfoWindows, MedHelpHasFourParagraphs) {
    frmMEDHelp med;
    EXPECT_EQ(med.windowTitle(), "MED Help for St. Clair / Madison County Rates");
    EXPECT_EQ(med.fpMemo1->toPlainText().split("\n\n").size(), 4);
    EXPECT_TRUE(med.fpMemo1->toPlainText().contains("'St. Clair Co. MED township'"));
}
