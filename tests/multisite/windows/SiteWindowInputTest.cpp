// The ST-2 windows as a user works them with clicks and keys: a site loads when it is picked and not
// whenever the list is left; a refused site leaves nothing that a save or print could take for it; a
// client locked by another process is told and nothing is lost; On-time and Prepaid hand the focus
// back to the return.
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/SiteWindowInput.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "support/Fakes.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {
namespace {

using test::bringToFront;
using test::clickIntoSiteList;
using test::closeSiteList;
using test::pickSite;
using test::typeIntoSheet;

constexpr int kRow9 = 9, kColD = 4;  // D9, line 1 total receipts

class SiteWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        setKeySender(&keys);  // the Tab a pick sends, as the program sends it
        desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
        desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
        desk.setSiteFields("Avenue", {{"ST1_1", 1000}});
        desk.setSiteFields("Bridge", {{"ST1_1", 500}});
        desk.openClient();
        desk.db->setBusyTimeout(50);  // a locked database answers at once
    }
    void TearDown() override {
        setKeySender(nullptr);
        worksheetHooks() = WorksheetHooks();
    }
    // Opens the home window, runs `before`, clicks "Calc ST-2 Sites" and runs `work` in the site window
    // once it is in front; then Done.
    void inSiteWindow(const std::function<void(frmST2_Calc_Site*)>& work, const std::function<void()>& before = {}) {
        home = std::make_unique<frmST2_Home>(desk.returns, *desk.db);
        home->show();
        bringToFront(home.get());
        gbl().gblST2TotReceipts = 0;  // no clearing question before the sites
        if (before) before();
        QTimer::singleShot(0, qApp, [work] {
            auto* site = qobject_cast<frmST2_Calc_Site*>(QApplication::activeModalWidget());
            ASSERT_NE(site, nullptr);
            bringToFront(site);
            work(site);
            closeSiteList(site);
            if (site->isVisible()) QTest::mouseClick(site->Command22, Qt::LeftButton);
        });
        QTest::mouseClick(home->Command7, Qt::LeftButton);
    }
    double d9() { return desk.site.number(kRow9, kColD); }

    test::SiteDesk desk;
    test::RecordingWindowHost host;
    WidgetKeySender keys;
    std::unique_ptr<frmST2_Home> home;
};

TEST_F(SiteWindowInputTest, LeavingTheListWithoutAPickKeepsTheUnsavedFigures) {
    inSiteWindow([&](frmST2_Calc_Site* site) {
        pickSite(site, "Avenue");
        EXPECT_TRUE(site->siteIsCurrent());
        typeIntoSheet(site->F1Book1, kRow9, kColD, "5000");
        desk.boxes.answer(vbNo);  // save the changes? not now
        clickIntoSiteList(site);
        QTest::mouseClick(site->F1Book1, Qt::LeftButton, {}, site->F1Book1->cellRect(kRow9, kColD).center());
        QApplication::processEvents();
        EXPECT_EQ(d9(), 5000) << "the site was loaded again over the typed figure";
        EXPECT_TRUE(desk.site.modified());
        // Picking the same site again is the way to drop the typed figures: the site's fresh sheet.
        desk.boxes.answer(vbNo);
        clickIntoSiteList(site);
        pickSite(site, "Avenue");
        EXPECT_EQ(d9(), 0);
        EXPECT_FALSE(desk.site.modified());
        // Straight from the sheet to the list's arrow: the offer comes before the list drops down.
        typeIntoSheet(site->F1Book1, kRow9, kColD, "5100");
        desk.boxes.answer(vbYes);
        QTest::mouseClick(site->fpCombo1->findChild<QToolButton*>(), Qt::LeftButton);
        EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 5100);
        closeSiteList(site);
        EXPECT_FALSE(desk.site.modified()) << "the offer's save left the sheet marked changed";
    });
    EXPECT_EQ(desk.boxes.texts().count("Changes for site you were working on were not saved. Do you want to save your changes?"), 3);
    // Done asks nothing: the offer saved the sheet as it is.
    EXPECT_EQ(desk.boxes.texts().count("Changes for this site were not saved. Do you want to save your changes?"), 0);
}

TEST_F(SiteWindowInputTest, ARefusedSiteLeavesNothingThatASaveOrPrintCouldTakeForIt) {
    desk.setSiteFields("Bridge", {{"LocCode", ""}});
    int printed = 0;
    worksheetHooks().printWorkbookArea = [&](book::Workbook&, const QString&) { ++printed; };
    inSiteWindow([&](frmST2_Calc_Site* site) {
        pickSite(site, "Avenue");
        typeIntoSheet(site->F1Book1, kRow9, kColD, "2500");
        QTest::mouseClick(site->Command5, Qt::LeftButton);  // saved: no site current any more
        ASSERT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 2500);
        typeIntoSheet(site->F1Book1, kRow9, kColD, "2600");
        desk.boxes.answer(vbNo).answer(vbOK);  // not saved; then Bridge is refused
        clickIntoSiteList(site);
        pickSite(site, "Bridge");
        EXPECT_TRUE(desk.boxes.texts().last().startsWith("Site \"Bridge\" has no location code"));
        EXPECT_FALSE(site->siteIsCurrent());
        EXPECT_EQ(d9(), 2600) << "the sheet keeps what it held";
        // Print asks for a site; the list's save offer is declined again.
        desk.boxes.answer(vbOK).answer(vbNo);
        QTest::mouseClick(site->buttPrint, Qt::LeftButton);
        desk.boxes.answer(vbYes);  // Done: save the changes? yes, but there is no site to save them into
    });
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(desk.boxes.texts().count("Have to pick a site before you can do this..."), 1);
    EXPECT_EQ(desk.boxes.texts().last(), "Changes for this site were not saved. Do you want to save your changes?");
    EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 500);
    EXPECT_EQ(desk.siteField("Bridge", "Gen_Rate"), QVariant());
    EXPECT_EQ(desk.siteField("Avenue", "ST1_1").toDouble(), 2500);
}

TEST_F(SiteWindowInputTest, ADatabaseLockedByAnotherProcessIsToldAndNothingIsLost) {
    auto other = dao::Database::open(desk.db->path());  // another program's connection to the client database
    ASSERT_TRUE(other);
    desk.boxes.answer(vbOK);
    inSiteWindow(
        [&](frmST2_Calc_Site* site) {
            // The site window opened on a list that could not be read.
            EXPECT_EQ(site->fpCombo1->ListCount(), 0);
            EXPECT_EQ(desk.boxes.texts().size(), 1);
            EXPECT_TRUE(desk.boxes.texts().value(0).startsWith("The site list could not be read."));
            other->execute("COMMIT");
            desk.boxes.answer(vbOK);
            QTest::mouseClick(site->Command5, Qt::LeftButton);  // no site to save; Done then sums the sites
            EXPECT_EQ(desk.boxes.texts().last(), "Have to pick a site before you can do this...");
        },
        [&] { other->execute("BEGIN EXCLUSIVE"); });
    EXPECT_EQ(desk.home.number(kRow9, kColD), 1500) << "summed once the lock was gone";
    // The window opened again reads the list; the site is picked and worked; the save meets the lock.
    inSiteWindow([&](frmST2_Calc_Site* site) {
        pickSite(site, "Bridge");
        ASSERT_TRUE(site->siteIsCurrent());
        typeIntoSheet(site->F1Book1, kRow9, kColD, "750");
        other->execute("BEGIN EXCLUSIVE");
        desk.boxes.answer(vbOK);
        QTest::mouseClick(site->Command5, Qt::LeftButton);
        EXPECT_TRUE(desk.boxes.texts().last().startsWith("The site's figures could not be saved."));
        EXPECT_EQ(d9(), 750);
        EXPECT_TRUE(desk.site.modified());
        EXPECT_TRUE(site->siteIsCurrent());
        other->execute("COMMIT");
        QTest::mouseClick(site->Command5, Qt::LeftButton);
        EXPECT_EQ(desk.siteField("Bridge", "ST1_1").toDouble(), 750);
    });
    EXPECT_EQ(desk.home.number(kRow9, kColD), 1750);
    EXPECT_EQ(desk.boxes.pending(), 0);
}

// The home window shown while another program holds the database: its sites cannot be read, so none are
// open (never the sites of the client picked before) and "Calc ST-2 Sites" is off until they can be.
TEST_F(SiteWindowInputTest, SitesThatCannotBeReadLeaveNoSitesOpenAndTheSiteButtonOff) {
    auto other = dao::Database::open(desk.db->path());
    ASSERT_TRUE(other);
    other->execute("BEGIN EXCLUSIVE");
    desk.boxes.answer(vbOK);
    home = std::make_unique<frmST2_Home>(desk.returns, *desk.db);
    home->show();
    bringToFront(home.get());
    EXPECT_TRUE(desk.boxes.texts().value(0).startsWith("The client's sites could not be read.")) << desk.boxes.texts().join(" | ").toStdString();
    EXPECT_EQ(rsClientSites(), nullptr);
    EXPECT_FALSE(home->Command7->isEnabled());
    other->execute("COMMIT");
    home->RefreshConsolidatedReturn();
    ASSERT_NE(rsClientSites(), nullptr);
    EXPECT_EQ(rsClientSites()->recordCount(), 2);
    EXPECT_TRUE(home->Command7->isEnabled());
    EXPECT_EQ(desk.boxes.pending(), 0);
}

TEST_F(SiteWindowInputTest, OnTimeAndPrepaidEndTheJustLoadedStateAndGiveTheReturnTheFocus) {
    home = std::make_unique<frmST2_Home>(desk.returns, *desk.db);
    home->show();
    bringToFront(home.get());
    for (QPushButton* button : {home->Command19, home->Command20}) {
        gbl().gblReturnJustLoaded = true;
        home->Command7->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(gbl().gblReturnJustLoaded) << button->objectName().toStdString();
        EXPECT_TRUE(home->F1Book1->hasFocus()) << button->objectName().toStdString();
        EXPECT_EQ(desk.home.activeCell(), (book::CellRef{kRow9, kColD}));
    }
    EXPECT_EQ(host.shownNames(), (QStringList{"frmOnTime", "frmPrepaid"}));
    QTest::mouseClick(home->Command22, Qt::LeftButton);
}

// A client set up as ST-2 is told it has no sites while its setup opens them; once its sites are
// added, its first opening sums them and the site command is there.
TEST(NewMultiSiteClient, OpensWithTheSitesAddedAfterItsSetup) {
    test::SiteDesk desk;
    test::RecordingWindowHost host;
    desk.boxes.answer(vbOK);
    OpenClientSites(desk.db.get());  // as the client setup does for the new client
    ASSERT_EQ(desk.boxes.texts(), QStringList{"ST-2 Client has no sites. Set up at least 2 sites."});
    for (const test::SiteSpec& site : test::numberedSites(3)) {
        desk.addSite(site);
        desk.setSiteFields(site.name, {{"ST1_1", 100}});
    }
    desk.openClient();
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    QApplication::processEvents();
    EXPECT_TRUE(home.Command7->isEnabled());
    EXPECT_EQ(desk.home.number(kRow9, kColD), 300);
    EXPECT_EQ(gbl().gblMultiLocFlag, 2);
    EXPECT_EQ(desk.boxes.shown().size(), 1) << "no second no-sites message";
    home.Command22->click();
}

}  // namespace
}  // namespace vesk
