// The ST-2 home window and the site window on the offscreen platform: when the home window sums the
// sites again, the site commands, the e-file command against the local gateway, bad input and sites
// changed elsewhere.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "efile/TransmitterStage.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/SiteWindowInput.h"
#include "multisite/windows/ST2Windows.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "platform/Paths.h"
#include "platform/widgets/WidgetServices.h"
#include "support/Fakes.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/PeriodCells.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {
namespace {

class ST2WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
        desk.setSiteFields("Avenue", {{"ST1_1", 1000}});
        desk.setSiteFields("Bridge", {{"ST1_1", 500}});
        desk.openClient();
        setKeySender(&keys);  // the Tab a pick in the site list sends
    }
    // The key sender and the hooks are shared by the whole program, while the sender belongs to
    // this fixture and a hook may capture a test's local variables. Both are reset before those
    // objects go away, or a later test would call into dead ones.
    void TearDown() override {
        setKeySender(nullptr);
        worksheetHooks() = WorksheetHooks();
    }
    // Runs `step` on the next modal window that opens (once the current one is up).
    template <class W>
    void onModal(std::function<void(W*)> step) {
        // A zero timer fires in the next event loop to run, which is the modal window's own. Call
        // this right before the click that opens the window, since processing events in between
        // would use up the step too early.
        QTimer::singleShot(0, qApp, [step] {
            // If another window or none is modal, the step is silently skipped. Tests therefore
            // also check afterwards something that the step leaves behind.
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) step(w);
        });
    }
    test::SiteDesk desk;
    test::RecordingWindowHost host;
    WidgetKeySender keys;
};

TEST_F(ST2WindowsTest, TheHomeWindowSumsTheSitesWhenShownAndAfterItsDialogsNotOnRepaint) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    EXPECT_EQ(home.refreshCount(), 1);
    EXPECT_EQ(home.windowTitle(), "VESK TAX - IL   Consolidated ST-1 for:   Joe's Market");
    EXPECT_TRUE(home.Command7->isEnabled());
    EXPECT_EQ(desk.home.number("D9"), 1500);
    EXPECT_GE(home.F1Book1->visibleCols(), 8) << "columns A to H in sight";
    // Sums made on painting would raise the count here, since both the sheet and the window are
    // repainted at once and the events are then processed.
    for (int i = 0; i < 5; ++i) {
        home.F1Book1->repaint();
        home.repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(home.refreshCount(), 1) << "painting sums nothing";

    // Another workstation changes a site; the period window closes over the home window.
    desk.setSiteFields("Bridge", {{"ST1_1", 700}});
    // The host records the name of the window asked for, so the click returns and the home window
    // sums again: 1000 + 700 = 1700.
    home.Command18->click();
    EXPECT_EQ(host.shownNames(), QStringList{"frmDates"});
    EXPECT_EQ(home.refreshCount(), 2);
    EXPECT_EQ(desk.home.number("D9"), 1700);
    EXPECT_FALSE(rsClientSites()->hasCurrent());
    home.Command22->click();
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_FALSE(home.isVisible());
}

TEST_F(ST2WindowsTest, AClientWhoseSitesWereAllDeletedIsToldOnceAndCannotPrint) {
    // The sites are deleted after the client was opened, so the home window finds out only when it
    // sums on being shown.
    desk.db->execute("DELETE FROM ST2Sites");
    desk.boxes.answer(vbOK);
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    // A second round of events gives a repeated message the chance to appear; the exact list of
    // texts below would then fail.
    QApplication::processEvents();
    EXPECT_EQ(home.refreshCount(), 1);
    EXPECT_EQ(desk.boxes.texts(), QStringList{"ST-2 Client has no sites. Set up at least 2 sites."});
    EXPECT_FALSE(home.Command7->isEnabled());
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    int printed = 0;
    // The hook replaces the real printing and only counts. Command6 must end in a message, the
    // second box of this test, without reaching it.
    worksheetHooks().printReturn = [&](OpenReturns&) { ++printed; };
    desk.boxes.answer(vbOK);
    home.Command6->click();
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(desk.boxes.shown().size(), 2);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, EFileRefusesBeforeAnythingChanges) {
    // A paper filer: the check refuses before anything is written or sent.
    gbl().gblFilingType = "Paper";
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    desk.boxes.answer(vbOK);
    // The menu command is used here and the button in the sending test, so both ways into e-filing
    // are covered.
    home.menuItem("mnueFileNow")->trigger();
    EXPECT_EQ(desk.boxes.shown().last().title, "Can't eFile if Paper Return in Client Setup");
    EXPECT_FALSE(QFileInfo::exists(fixedPaths().eFileWorkFolder + "/STeFile.TXT"));
    // A refusal has to leave the e-file flag off and the button enabled, so that the user can go
    // on working after the message.
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_TRUE(home.buttEFileThisNow->isEnabled());
    home.Command22->click();
}

TEST_F(ST2WindowsTest, EFileSendsTheConsolidatedReturnWithItsSites) {
    // The ID and password have to match those that useEFileSettings() stores, since the
    // transmitter signs on to this local gateway with them.
    test::TestGateway gateway{"T1234", "SECRET"};
    int stepLimitMs = 20000;
    test::stageTransmitter(desk.folder, gateway, desk.clock.clock, &stepLimitMs);
    test::SiteDesk::useEFileSettings();
    Globals& g = gbl();
    putText(desk.home, ClientHeaderCells::ClientPhone, "(217)555-0199");  // as the client setup stores it
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    // While the e-files are sent, the home window's commands are out of reach.
    QList<bool> reachable;
    // The callback runs while the result window is up, the one moment when the test can see
    // whether the home window's commands are disabled.
    host.onShow("frm_eFileReceived", [&] {
        reachable << home.buttEFileThisNow->isEnabled() << home.Command6->isEnabled();
        return 1;
    });
    desk.boxes.answer(vbYes);
    home.buttEFileThisNow->click();

    // Only the question whether to transmit may appear. Any error on the way would add a box, and
    // its text is printed to show what went wrong.
    ASSERT_EQ(desk.boxes.shown().size(), 1) << desk.boxes.shown().last().text.toStdString();
    EXPECT_EQ(desk.boxes.shown()[0].title, "Transmit Return?") << desk.boxes.shown()[0].text.toStdString();
    const std::vector<std::string> received = gateway.receivedEFiles("T1234");
    ASSERT_EQ(received.size(), 1u);
    const QByteArray st1 = QByteArray::fromStdString(received[0]);
    // The whole transmission arrives as one file: it opens with the FHD record, and each of the
    // two sites adds an RTNST2 record.
    EXPECT_TRUE(st1.startsWith("***ST1V3.0***FHD"));
    EXPECT_EQ(st1.count("***ST1V3.0***RTNST2     "), 2) << "one ST2 record per site";
    EXPECT_EQ(host.shownNames(), QStringList({"frm_eFileWaiting", "frm_eFileReceived"}));
    EXPECT_EQ(reachable, QList<bool>({false, false}));
    // The marker's name is made of the client's name, the number from C2 without its hyphen
    // (9876-5432 becomes 98765432) and the period end shown on the home sheet.
    const QString marker = QString("Joe's Market 98765432 %1 ST-1.efr").arg(cellText(desk.home, PeriodCells::kEnd));
    EXPECT_TRUE(QFileInfo::exists(g.gblDataPath + marker)) << marker.toStdString();
    // The work folder must be empty after a successful transmission, so that no leftover file can
    // be taken for part of a later one.
    EXPECT_TRUE(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files).isEmpty());
    // Printed as filed; the window is back in reach, still open for more work.
    EXPECT_EQ(desk.shell.opened, QStringList{desk.pdfFolder() + "/VTPDF.pdf"});
    EXPECT_TRUE(home.buttEFileThisNow->isEnabled());
    EXPECT_TRUE(home.Command6->isEnabled());
    EXPECT_TRUE(home.isVisible());
    EXPECT_FALSE(g.gblEFileNow);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, TheSiteWindowWorksASiteAndDoneSumsItIntoTheHomeReturn) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;  // no clearing question
    QStringList seen;
    // The steps are queued before Command7 is clicked, because that click returns only once the
    // site window has closed.
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        seen << site->windowTitle();
        EXPECT_GE(site->F1Book1->visibleCols(), 8) << "the unfilled return's columns A to H in sight";
        EXPECT_FALSE(desk.site.modified());
        // Nothing picked yet: the site commands refuse.
        desk.boxes.answer(vbOK);
        site->Command12->click();
        seen << desk.boxes.texts().last();
        EXPECT_TRUE(host.shownNames().isEmpty());
        // pickSite() types into the list, and keys reach it only when its window is active and
        // holds the focus.
        test::bringToFront(site);
        test::pickSite(site, "Bridge");
        EXPECT_TRUE(site->siteIsCurrent());
        site->Command12->click();
        EXPECT_EQ(host.shownNames(), QStringList{"frmST4"});
        desk.site.setEntry(9, 4, "2500");
        // Command5 saves the sheet and gives up the current site. The sheet is then unmodified, so
        // Command22 can close the window without offering to save.
        site->Command5->click();
        EXPECT_FALSE(site->siteIsCurrent());
        EXPECT_FALSE(desk.site.modified());
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_EQ(seen.value(0), "VESK TAX - IL   Calculate ST-2 Sites for:   Joe's Market");
    EXPECT_EQ(seen.value(1), "Have to pick a site before you can do this...");
    EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 2500);
    // Bridge's new 2500 replaces its 500: 1000 + 2500 = 3500. The count of 2 is one sum on showing
    // the window and one after the site window closed.
    EXPECT_EQ(desk.home.number("D9"), 3500);
    EXPECT_EQ(home.refreshCount(), 2);
    home.Command22->click();
}

// The site window's ST-8 opens only when the consolidated return is of a quarter's last month: its own period (E4)
// decides, not the program's current period; otherwise the message only.
TEST_F(ST2WindowsTest, TheSiteWindowsST8OpensOnlyForAQuartersLastMonth) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;  // no clearing question
    QStringList titles;
    QList<qsizetype> shown;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        test::bringToFront(site);
        test::pickSite(site, "Bridge");
        for (const char* code : {"0521", "0621"}) {
            desk.home.setText(4, 5, QString::fromLatin1(code));
            // The program's period is set to the opposite month each time, so a check that looked
            // there instead of at E4 would give the wrong result in both cases.
            gbl().gblPeriodCode = code == QLatin1String("0521") ? "0621" : "0521";
            // An answer is queued for May only, as June must open the ST-8 without any message.
            if (code == QLatin1String("0521")) desk.boxes.answer(vbOK);
            const qsizetype boxesBefore = desk.boxes.shown().size();
            site->Command13->click();
            // An empty title stands for no new box. The window count beside it is cumulative, so 0
            // and then 1 means that only June opened the ST-8.
            titles << (desk.boxes.shown().size() > boxesBefore ? desk.boxes.shown().last().title : QString());
            shown << host.shownNames().count("frmST8");
        }
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_EQ(titles, (QStringList{"ST-8 is Quarterly Return Only", ""}));
    EXPECT_EQ(shown, (QList<qsizetype>{0, 1}));
    home.Command22->click();
}

TEST_F(ST2WindowsTest, HelpInBothWindowsGivesTheMakersWebSiteAndTelephoneInAMessage) {
    const QString text = QStringLiteral(
        "Check our website for FAQ's, tips, at\r\rwww.rorurez.com\r\rOr Call us at 1-800-555-0142");
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        desk.boxes.answer(vbOK);
        site->menuItem("mnuHelpGetHelp")->trigger();
        site->Command22->click();
    });
    home.Command7->click();
    desk.boxes.answer(vbOK);
    home.menuItem("mnuHelpGetHelp")->trigger();
    // One box comes from each window, and both must have the same text, style and title.
    ASSERT_EQ(desk.boxes.shown().size(), 2);
    for (const MessageBoxRequest& box : desk.boxes.shown()) {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.style, vbOKOnly);
        EXPECT_EQ(box.title, programTitle());
    }
    EXPECT_TRUE(host.shownNames().isEmpty()) << "no help window besides the message";
    home.Command22->click();
}

TEST_F(ST2WindowsTest, ASiteDeletedElsewhereWhileItIsWorkedIsToldAndNothingIsSaved) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        test::bringToFront(site);
        test::pickSite(site, "Avenue");
        // The typed entry marks the sheet as changed, which is what makes closing the window offer
        // a save.
        desk.site.setEntry(9, 4, "9999");
        desk.db->execute("DELETE FROM ST2Sites WHERE SiteName = 'Avenue'");
        desk.boxes.answer(vbYes).answer(vbOK);  // save the changes? yes; then the site is gone
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_TRUE(desk.boxes.texts().last().contains("renamed or deleted")) << desk.boxes.texts().join("|").toStdString();
    EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 500);
    // Avenue's 1000 went with its row, and the 9999 found no row to go into, so only Bridge's 500
    // is left in the sum.
    EXPECT_EQ(desk.home.number("D9"), 500);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, AScheduleWindowIsNotOpenedOnASiteRenamedElsewhere) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        test::bringToFront(site);
        test::pickSite(site, "Bridge");
        // The rename happens after the site was picked, so the window still holds the old name
        // when the ST-4 is asked for. It has to check the row again before opening anything.
        desk.db->execute("UPDATE ST2Sites SET SiteName = 'Bridge Road' WHERE SiteName = 'Bridge'");
        desk.boxes.answer(vbOK);
        site->Command12->click();
        EXPECT_TRUE(desk.boxes.texts().last().contains("renamed or deleted"));
        EXPECT_TRUE(host.shownNames().isEmpty()) << "no ST-4 window";
        EXPECT_FALSE(site->siteIsCurrent());
        site->Command22->click();
    });
    home.Command7->click();
    // The field is still empty under the new name, so the refused command stored nothing in the
    // renamed row.
    EXPECT_EQ(desk.siteField("Bridge Road", "ST4Flag"), QVariant());
    home.Command22->click();
}

TEST_F(ST2WindowsTest, PickingAMultiSiteClientHandsItToTheHomeWindowUntilDone) {
    installMultiSiteWindows();
    gbl().gblMultiLocFlag = 1;
    QString caption;
    // The hand-over runs the home window modally and returns once Command22 closes it, so this
    // step must be queued before the hook is called.
    onModal<frmST2_Home>([&](frmST2_Home* home) {
        caption = home->windowTitle();
        home->Command22->click();
    });
    worksheetHooks().multiSiteHandOver(desk.returns);
    EXPECT_EQ(caption, "VESK TAX - IL   Consolidated ST-1 for:   Joe's Market");
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    // Closing the home window resets the flag but does not empty the workbook, which still shows
    // the client.
    EXPECT_EQ(desk.home.text("I65"), "Joe's Market");
}

}  // namespace
}  // namespace vesk
