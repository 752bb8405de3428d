// The ST-2 home window and the site window on the offscreen platform: when the home window sums the
// sites again, the site commands, bad input and sites changed elsewhere.
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/ST2Windows.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "support/Fakes.h"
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
    }
    void TearDown() override {
        worksheetHooks() = WorksheetHooks();
    }
    // Runs `step` on the next modal window that opens (once the current one is up).
    template <class W>
    void onModal(std::function<void(W*)> step) {
        QTimer::singleShot(0, qApp, [step] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) step(w);
        });
    }
    test::SiteDesk desk;
    test::RecordingWindowHost host;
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
    for (int i = 0; i < 5; ++i) {
        home.F1Book1->repaint();
        home.repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(home.refreshCount(), 1) << "painting sums nothing";

    // Another workstation changes a site; the period window closes over the home window.
    desk.setSiteFields("Bridge", {{"ST1_1", 700}});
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
    desk.db->execute("DELETE FROM ST2Sites");
    desk.boxes.answer(vbOK);
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(home.refreshCount(), 1);
    EXPECT_EQ(desk.boxes.texts(), QStringList{"ST-2 Client has no sites. Set up at least 2 sites."});
    EXPECT_FALSE(home.Command7->isEnabled());
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    int printed = 0;
    worksheetHooks().printReturn = [&](OpenReturns&) { ++printed; };
    desk.boxes.answer(vbOK);
    home.Command6->click();
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(desk.boxes.shown().size(), 2);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, EFileRefusesBeforeAnythingChanges) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    const QByteArray before = desk.home.toBytes();
    gbl().gblEFileNow = false;
    desk.boxes.answer(vbOK);
    home.menuItem("mnueFileNow")->trigger();
    EXPECT_TRUE(desk.boxes.texts().last().contains("not yet available"));
    EXPECT_EQ(desk.home.toBytes(), before);
    EXPECT_FALSE(gbl().gblEFileNow);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, TheSiteWindowWorksASiteAndDoneSumsItIntoTheHomeReturn) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;  // no clearing question
    QStringList seen;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        seen << site->windowTitle();
        EXPECT_GE(site->F1Book1->visibleCols(), 8) << "the unfilled return's columns A to H in sight";
        EXPECT_FALSE(desk.site.modified());
        // Nothing picked yet: the site commands refuse.
        desk.boxes.answer(vbOK);
        site->Command12->click();
        seen << desk.boxes.texts().last();
        EXPECT_TRUE(host.shownNames().isEmpty());
        site->fpCombo1->setText("Bridge");
        site->fpCombo1_LostFocus();
        EXPECT_TRUE(site->siteIsCurrent());
        site->Command12->click();
        EXPECT_EQ(host.shownNames(), QStringList{"frmST4"});
        desk.site.setEntry(9, 4, "2500");
        site->Command5->click();
        EXPECT_FALSE(site->siteIsCurrent());
        EXPECT_FALSE(desk.site.modified());
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_EQ(seen.value(0), "VESK TAX - IL   Calculate ST-2 Sites for:   Joe's Market");
    EXPECT_EQ(seen.value(1), "Have to pick a site before you can do this...");
    EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 2500);
    EXPECT_EQ(desk.home.number("D9"), 3500);
    EXPECT_EQ(home.refreshCount(), 2);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, ASiteDeletedElsewhereWhileItIsWorkedIsToldAndNothingIsSaved) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        site->fpCombo1->setText("Avenue");
        site->fpCombo1_LostFocus();
        desk.site.setEntry(9, 4, "9999");
        desk.db->execute("DELETE FROM ST2Sites WHERE SiteName = 'Avenue'");
        desk.boxes.answer(vbYes).answer(vbOK);  // save the changes? yes; then the site is gone
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_TRUE(desk.boxes.texts().last().contains("renamed or deleted")) << desk.boxes.texts().join("|").toStdString();
    EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 500);
    EXPECT_EQ(desk.home.number("D9"), 500);
    home.Command22->click();
}

TEST_F(ST2WindowsTest, AScheduleWindowIsNotOpenedOnASiteRenamedElsewhere) {
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    gbl().gblST2TotReceipts = 0;
    onModal<frmST2_Calc_Site>([&](frmST2_Calc_Site* site) {
        site->fpCombo1->setText("Bridge");
        site->fpCombo1_LostFocus();
        desk.db->execute("UPDATE ST2Sites SET SiteName = 'Bridge Road' WHERE SiteName = 'Bridge'");
        desk.boxes.answer(vbOK);
        site->Command12->click();
        EXPECT_TRUE(desk.boxes.texts().last().contains("renamed or deleted"));
        EXPECT_TRUE(host.shownNames().isEmpty()) << "no ST-4 window";
        EXPECT_FALSE(site->siteIsCurrent());
        site->Command22->click();
    });
    home.Command7->click();
    EXPECT_EQ(desk.siteField("Bridge Road", "ST4Flag"), QVariant());
    home.Command22->click();
}

TEST_F(ST2WindowsTest, PickingAMultiSiteClientHandsItToTheHomeWindowUntilDone) {
    installMultiSiteWindows();
    gbl().gblMultiLocFlag = 1;
    QString caption;
    onModal<frmST2_Home>([&](frmST2_Home* home) {
        caption = home->windowTitle();
        home->Command22->click();
    });
    worksheetHooks().multiSiteHandOver(desk.returns);
    EXPECT_EQ(caption, "VESK TAX - IL   Consolidated ST-1 for:   Joe's Market");
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_EQ(desk.home.text("I65"), "Joe's Market");
}

}  // namespace
}  // namespace vesk
