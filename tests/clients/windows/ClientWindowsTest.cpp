// The client and site windows under the offscreen platform, on copies of the staged client and rate
// databases and the staged return template: controls by name, adding, editing, switching and
// deleting clients, the rate chooser, sites and the DOS import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "book/Workbook.h"
#include "clients/ClientGlobals.h"
#include "clients/ScratchWorkbook.h"
#include "clients/windows/ClientWindows.h"
#include "clients/windows/frmClientSetup.h"
#include "clients/windows/frmMethodRate.h"
#include "clients/windows/frmNewOrEdit.h"
#include "clients/windows/frmSiteSetup.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/AnsiText.h"
#include "platform/widgets/WidgetServices.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"
#include "support/ClientDatabase.h"
#include "worksheet/OpenReturn.h"

namespace vesk {
namespace {

using clients::Method;
using clients::Region;

// Drives the client and site windows without a user, by calling their handlers or sending key and
// mouse events, and then reads the database, the controls and the recorded message boxes. The
// windows share state through globals: the open database handles, the setup mode, the current
// client name, the loaded rate chooser and the scratch workbook. SetUp fills the handles and the
// workbook from files copied or read for the test, and TearDown releases them. Box answers must be
// queued before the step that raises the box, and the setup mode must be set before a window is
// constructed.
class ClientWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gbl().gblDataPath = folder.path() + "/";
        ASSERT_TRUE(test::copyEmptyClientDatabase(folder.file("vesk_il.cdb")));
        ASSERT_TRUE(test::copyStagedFile("st25.mdb", folder.file("st25.mdb")));
        OpenDatabaseHandles& h = databases();
        h.dbClients = dao::Database::open(folder.file("vesk_il.cdb"));
        h.dbST25 = dao::Database::open(folder.file("st25.mdb"), dao::Access::ReadOnly);
        h.rsClient = h.dbClients->openTable("Client");
        // The table recordset gets its index here, once, before a window uses it through the
        // shared handle.
        h.rsClient->setIndex("PrimaryKey");
        h.rsClientList = h.dbClients->openDynaset("SELECT * FROM ClientList");
        h.rsST2Sites = h.dbClients->openTable("ST2Sites");
        ASSERT_TRUE(scratch.read(test::stagedFile("Prog.vts")));
        // Hands over the address of a fixture member, so the fixture keeps ownership and TearDown
        // has to clear the pointer again.
        clients::setScratchWorkbookForTest(&scratch);
        // Closing client setup loads the template into the main return.
        QDir().mkpath(folder.programFolder());
        ASSERT_TRUE(QFile::copy(test::stagedFile("Prog.vts"), folder.programFolder() + "/Prog.vts"));
        setWindowHost(&host);
        // Modal dialogs go to the test's handler instead of waiting for a user. Without a handler
        // the result is 0, the value of QDialog::Rejected, so a chooser opened unexpectedly counts
        // as not accepted.
        setModalRunner([this](QDialog* d) { return onModal ? onModal(d) : 0; });
    }
    // Undoes SetUp while the fixture's members still exist: the chooser goes first, then the
    // global pointers to the host, the runner and the scratch workbook are cleared. The recordsets
    // are reset before the databases they were opened from.
    void TearDown() override {
        UnloadMethodRate();
        setModalRunner(nullptr);
        setWindowHost(nullptr);
        clients::setScratchWorkbookForTest(nullptr);
        CloseClientSites();
        OpenDatabaseHandles& h = databases();
        h.rsST2Sites.reset();
        h.rsClientList.reset();
        h.rsClient.reset();
        h.dbST25.reset();
        h.dbClients.reset();
    }
    dao::Database& db() { return *databases().dbClients; }
    // Reads through a fresh recordset, so it sees what was stored and does not move the shared
    // rsClient. A client that does not exist gives an invalid QVariant, which reads as "" or 0.
    QVariant field(const QString& client, const QString& name) {
        auto rs = db().openDynaset("SELECT * FROM Client WHERE ClientName = ?", {client});
        return rs->eof() ? QVariant() : rs->value(name);
    }
    // Takes the first column of the first row without an end check. That suits COUNT(*), which
    // returns one row even when nothing matches.
    long long count(const QString& sql, const QVariantList& params = {}) {
        return db().openDynaset(sql, params)->value(0).toLongLong();
    }
    // A multi-site client "Multi" without sites, open for its site setup in Setup mode.
    void openMultiWithoutSites() {
        db().execute("INSERT INTO Client (ClientName, MultiLoc) VALUES ('Multi', 1)");
        // OpenClientSites takes no argument, so the client name has to be in the global before the
        // call. The OK queued next answers the box raised because this client has no sites.
        gbl().gblClientName = "Multi";
        boxes.answer(vbOK);
        OpenClientSites();
        clientGlobals().gblSiteSetupMode = "Setup";
    }
    // Sets the location on the chooser's model directly, without going through its list. A failed
    // ASSERT here ends this helper but not the test that called it.
    void pickLocation(frmMethodRate* chooser, const QString& loc) {
        auto row = clients::findLocationByCode(*databases().dbST25, loc);
        ASSERT_TRUE(row.has_value());
        chooser->model.pickLocation(*row);
    }
    // A new single-site client entered in a Setup window and saved (answering No to another).
    void addSingleClient(const QString& name, const QString& loc = "016-0001-1") {
        clientGlobals().gblClientSetupMode = "Setup";
        frmClientSetup w{returns};
        w.ctlClientName->setText(name);
        w.ctlIBTNo->setText("12345678");
        // Picking the location before OK gives the chooser a rate. With a total rate of 0,
        // OK_Click would open the chooser as a modal dialog and, without a handler, get 0 back.
        pickLocation(LoadMethodRate(), loc);
        boxes.answer(vbNo);
        ASSERT_TRUE(w.OK_Click());  // No to another closes the window, its chooser and scratch workbook
        // Closing the window cleared the scratch workbook pointer, so it is set again for the next
        // window the test opens.
        clients::setScratchWorkbookForTest(&scratch);
    }
    // Inserts the row directly, past the duplicate rules of the site save. The last three
    // characters of the name become the site code, so "S 001" is stored with "016-0001-1 001
    // CHICAGO", and a name passed here should end in three digits.
    void addSite(const QString& client, const QString& site) {
        db().execute("INSERT INTO ST2Sites (SiteName, ClientName, LocCode) VALUES (?, ?, ?)",
                     {site, client, QString("016-0001-1 %1 CHICAGO").arg(site.right(3))});
    }

    test::TestFolder folder;
    test::ScriptedMessageBoxes boxes;
    test::RecordingWindowHost host;
    book::Workbook scratch;
    OpenReturns returns;
    // Handlers capture locals of their test by reference, so a handler must be replaced or cleared
    // before a dialog could run it after those locals are gone.
    std::function<int(QDialog*)> onModal;
};

// Controls are looked up by object name, so renaming one fails here with the missing name printed.
// The checks after the first loop fix what a new client starts with: monthly, ST-1 and paper
// return chosen, and OK enabled.
TEST_F(ClientWindowsTest, WindowsOpenWithTheirControlsNamed) {
    clientGlobals().gblClientSetupMode = "Setup";
    frmClientSetup client{returns};
    for (const char* name : {"fpCombo1", "ctlClientName", "ctlAddr1", "ctlAddr5", "ctlIBTNo", "ctlClientPhone",
                             "ctlOtherSvc", "ctlOther1", "ctlOther2", "ctlDiffTrans", "ctlTransAddr1", "ctlTransAddr5",
                             "ctlST_1", "ctlST_2", "ctlMo", "ctlQtr", "ctlYr", "ctlDefaultPrep", "ctlPrepDate",
                             "ctlPrepOnly", "ctlPrepNothing", "ctl_eFile", "ctlPaperReturn", "ctlDebit", "ctlEFT",
                             "ctlCheck", "ctl_eFileSignCode", "ctlTaxpayerSigner", "ctlBankRoutingNum", "ctlBankAcctNum",
                             "ctlBankAcctName", "ctlChecking", "ctlSavings", "ctlMethodRate", "ctlSiteSetupEdit", "OK",
                             "Cancel", "DeleteClientButt", "EditLabel1", "NewLabel1", "NewLabel2"}) {
        EXPECT_NE(client.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_EQ(client.windowTitle(), "Setup/Edit Client");
    EXPECT_TRUE(client.ctlMo->isChecked());
    EXPECT_TRUE(client.ctlST_1->isChecked());
    EXPECT_TRUE(client.ctlPaperReturn->isChecked());
    EXPECT_TRUE(client.OK->isEnabled());

    frmMethodRate* chooser = LoadMethodRate();
    for (const char* name : {"fpCombo1", "ctlLocCode", "ctlTownName", "ctlCounty", "ctlFoodRate", "ctlGenRateIDORFile",
                             "ctlClientName", "ctlTotalRate", "ctlRT", "ctlRD", "ctlCook", "ctlCookWater", "ctlRTA",
                             "ctlWaterDist", "ctlOther", "ctlStClairMED", "ctlMEDHelp", "Label7", "Label3", "OK"}) {
        EXPECT_NE(chooser->findChild<QWidget*>(name), nullptr) << name;
    }
    // The list is filled while the chooser loads, from the staged rate database, before a location
    // is picked.
    EXPECT_GT(chooser->fpCombo1->ListCount(), 1500);
    EXPECT_EQ(chooser->ctlTotalRate->value(), 0);
    EXPECT_EQ(LoadMethodRate(), chooser);  // loading it again does nothing

    frmNewOrEdit chooserOfClients{returns};
    for (const char* name : {"Command5", "Command6", "Command1", "Command4"})
        EXPECT_NE(chooserOfClients.findChild<QWidget*>(name), nullptr) << name;
    frmSiteNewOrEdit chooserOfSites;
    for (const char* name : {"ctlSetupNewSite", "Command6", "Command4"})
        EXPECT_NE(chooserOfSites.findChild<QWidget*>(name), nullptr) << name;
    // The site window takes its mode when it is constructed. In Edit mode its OK stays disabled
    // until a site has been picked, unlike the client window opened in Setup mode above.
    clientGlobals().gblSiteSetupMode = "Edit";
    frmSiteSetup site;
    for (const char* name : {"fpCombo1", "lblEdit", "lblNew", "ctlSiteName", "ctlAddr1", "ctlAddr4", "ctlLocCode",
                             "ctlSiteCode", "ctlTownName", "OK", "Cancel", "ctlMethodRate", "DeleteSiteButt"}) {
        EXPECT_NE(site.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_FALSE(site.OK->isEnabled());
}

// The chooser holds two rates for a location: the total worked out from the template, as a
// percentage, and the rate from the state file, as a fraction in text. Here 10.25 and ".1025"
// agree, so OK asks nothing.
TEST_F(ClientWindowsTest, ChooserPickComputesTheTemplateRateAndOkAsksWhenRatesDiffer) {
    frmMethodRate* chooser = LoadMethodRate();
    // Typing the first letters finds the location; picking fills the fields.
    int row = -1;
    // Column 3 of the list holds the location code. The row starts at -1, so a code that is not in
    // the list stops the test at the assertion below.
    for (int i = 0; i < chooser->fpCombo1->ListCount(); ++i) {
        if (chooser->fpCombo1->cellText(i, 3) == "016-0001-1") row = i;
    }
    ASSERT_GE(row, 0);
    // Selecting a row does not count as a pick here, so the pick handler is called explicitly. It
    // fills the fields and empties the search text.
    chooser->fpCombo1->setListIndex(row);
    chooser->fpCombo1_Pick();
    EXPECT_EQ(chooser->ctlLocCode->text(), "016-0001-1");
    EXPECT_EQ(chooser->fpCombo1->text(), "");
    EXPECT_TRUE(chooser->ctlCook->isChecked());
    EXPECT_EQ(gbl().gblGenRateX, "XRTCH.X");
    EXPECT_DOUBLE_EQ(chooser->model.ctlTotalRate, 10.25);
    EXPECT_EQ(chooser->ctlGenRateIDORFile->text(), ".1025");
    chooser->OK_Click();  // the rates agree: no question
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Changing the method recomputes the total but leaves the file rate alone: 6.25 against
    // ".1025" no longer agree, so the next OK raises one question.
    chooser->ctlOther->click();  // 6.25% differs from the file's rate
    EXPECT_EQ(gbl().gblGenRateX, "XRTO.X");
    boxes.answer(vbYes);
    chooser->OK_Click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Fix Rate Problem?");
}

// An empty file rate puts a note in the chooser and leaves OK nothing to compare with. The last
// pick shows that the note goes away again once a location with a file rate is chosen.
TEST_F(ClientWindowsTest, ChooserSaysWhenTheStateFileHasNoRateForTheLocation) {
    frmMethodRate* chooser = LoadMethodRate();
    pickLocation(chooser, "084-0001-6");  // Springfield: the rate varies by address
    EXPECT_EQ(chooser->ctlGenRateIDORFile->text(), "");
    EXPECT_TRUE(chooser->lblRateNote->text().contains("no location-wide rate")) << chooser->lblRateNote->text().toStdString();
    EXPECT_TRUE(chooser->lblRateNote->text().contains("preprinted return"));
    EXPECT_GT(chooser->model.ctlTotalRate, 6);  // the template's figure stays
    chooser->OK_Click();  // nothing to compare: no question
    EXPECT_TRUE(boxes.shown().isEmpty());
    pickLocation(chooser, "016-0001-1");
    EXPECT_EQ(chooser->lblRateNote->text(), "");
}

// Runs the chooser's model without its window over the selected rows of the rate table.
// Differences are collected instead of failing one by one, so a single message gives their number
// and the first of them.
TEST_F(ClientWindowsTest, TemplateRateAgreesWithTheStateRateOfEveryLocation) {
    auto rs = databases().dbST25->openDynaset(
        "SELECT LocCode, TownName, County, GenMerchRate, FoodRate FROM ST25 WHERE GenMerchRate IS NOT NULL "
        "AND substr(LocCode, 1, 3) NOT IN ('060', '082')");
    clients::RateChooserModel model;
    // The method is set once, before the loop, and stays in force while the picks change the
    // location.
    model.setMethod(Method::D);
    QStringList wrong;
    int checked = 0;
    while (!rs->eof()) {
        const double fileRate = rs->value("GenMerchRate").toDouble();
        // Just the location code, the rate text and the closing "OK" are filled in, so the
        // computed total cannot come from the town or the other fields left empty.
        model.pickLocation({rs->value("LocCode").toString(), {}, {}, {}, clients::idorRateText(fileRate), "OK"});
        if (clients::rateNeedsFixQuestion(model.ctlTotalRate, clients::idorRateText(fileRate)))
            wrong << QString("%1 %2 %3").arg(rs->value("LocCode").toString()).arg(model.ctlTotalRate).arg(fileRate);
        ++checked;
        rs->moveNext();
    }
    // Without this check an empty or much shortened rate table would pass, since no row would have
    // been compared.
    EXPECT_GT(checked, 1000);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " differ, first: " << wrong.value(0).toStdString();
}

TEST_F(ClientWindowsTest, SetupAddsACleanedClientAndEditChangesIt) {
    clientGlobals().gblClientSetupMode = "Setup";
    {
        frmClientSetup w{returns};
        // The apostrophe and the full stop are each replaced by a space when the client is saved.
        // The stored name is therefore "Joe s Diner " with a space at its end, and the lookups
        // below must include that space.
        w.ctlClientName->setText("Joe's Diner.");
        w.ctlIBTNo->setText("1234567");  // one digit short
        boxes.answer(vbOK);
        EXPECT_FALSE(w.OK_Click());
        EXPECT_EQ(boxes.shown().last().text.left(20), "You must enter an 8 ");
        w.ctlIBTNo->setText("12345678");
        w.ctlAddr2->setText("1 Main");
        // An address line typed in the window is copied to the matching transmittal line, and the
        // copy is stored with the client as well.
        EXPECT_EQ(w.ctlTransAddr2->text(), "1 Main");
        // Total rate 0: the chooser is shown before the row is written.
        int shown = 0;
        onModal = [&](QDialog* d) {
            ++shown;
            auto* chooser = qobject_cast<frmMethodRate*>(d);
            EXPECT_NE(chooser, nullptr);
            pickLocation(chooser, "022-0068-6");
            return 1;
        };
        boxes.answer(vbYes);  // another client
        ASSERT_TRUE(w.OK_Click());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(boxes.shown().last().title, "Successful Save");
        // Answering Yes to another client keeps the window open but empties it, and the chooser's
        // total goes back to 0. The next client therefore has to get a location of its own.
        EXPECT_EQ(w.ctlClientName->text(), "");
        EXPECT_EQ(methodRateForm()->model.ctlTotalRate, 0);
    }
    EXPECT_EQ(field("Joe s Diner ", "LocCode").toString(), "022-0068-6");
    EXPECT_EQ(field("Joe s Diner ", "GenRateX").toString(), "XRTCH.X");
    EXPECT_EQ(field("Joe s Diner ", "IBTNo").toString(), "1234-5678");
    EXPECT_EQ(field("Joe s Diner ", "TransAddr2").toString(), "1 Main");
    EXPECT_EQ(field("Joe s Diner ", "ClientPhone").toString(), "");
    // Drops the chooser left from the first part, so the one examined below was loaded for the
    // Edit window and holds what was read back from the stored client.
    UnloadMethodRate();

    clientGlobals().gblClientSetupMode = "Edit";
    frmClientSetup w{returns};
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_FALSE(w.ctlMethodRate->isEnabled());
    w.fpCombo1->setText("Joe s Diner ");
    w.fpCombo1_Pick();
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_EQ(w.ctlAddr2->text(), "1 Main");
    frmMethodRate* chooser = methodRateForm();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->ctlRTA->isChecked());  // CH at 022-0068-6 shows the RTA option
    EXPECT_TRUE(chooser->ctlRT->isChecked());
    EXPECT_EQ(chooser->ctlTownName->text(), "CHICAGO");  // the stored 022-0068-6 is Chicago's, in DuPage
    EXPECT_FALSE(clientGlobals().gblSuppressRateCode);
    w.ctlClientName->setText("Another name");  // ignored in Edit mode
    // Unlike the name, an address keeps its apostrophe, so the stored text must equal the typed
    // text.
    w.ctlAddr1->setText("Joe's Place");
    ASSERT_TRUE(w.OK_Click());
    EXPECT_EQ(field("Joe s Diner ", "Addr1").toString(), "Joe's Place");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 1);
    EXPECT_EQ(boxes.pending(), 0);
}

// The client's location is taken over when the chooser ends with Accepted and is not read from the
// chooser at save time. The test separates the two by changing the chooser's model between the
// dialog and the save.
TEST_F(ClientWindowsTest, ClientSetupStoresWhatTheChooserHandedBack) {
    addSingleClient("Alpha", "016-0001-1");
    clientGlobals().gblClientSetupMode = "Edit";
    frmClientSetup w{returns};
    w.fpCombo1->setText("Alpha");
    w.fpCombo1_Pick();
    onModal = [&](QDialog* d) {
        auto* chooser = qobject_cast<frmMethodRate*>(d);
        EXPECT_NE(chooser, nullptr);
        // EXPECT_NE lets the handler run on after a failure, so the pointer is tested again before
        // it is used.
        if (chooser) pickLocation(chooser, "022-0068-6");
        return int(QDialog::Accepted);
    };
    w.ctlMethodRate_Click();
    // The chooser stays loaded, hidden: what it holds afterwards is not the client's.
    methodRateForm()->model.ctlLocCode = "001-0004-8";
    ASSERT_TRUE(w.OK_Click());
    EXPECT_EQ(field("Alpha", "LocCode").toString(), "022-0068-6");
}

TEST_F(ClientWindowsTest, HalfTypedLocationCodesAreNotStored) {
    clientGlobals().gblClientSetupMode = "Setup";
    frmClientSetup w{returns};
    w.ctlClientName->setText("Half");
    w.ctlIBTNo->setText("12345678");
    frmMethodRate* chooser = LoadMethodRate();
    pickLocation(chooser, "016-0001-1");
    // Overwrites a complete pick with a partial code, so it is the text now in the field that
    // counts. The chooser's OK and the client window's OK both refuse it, and no client row is
    // written.
    chooser->ctlLocCode->setText("016-00");
    boxes.answer(vbOK);
    chooser->OK_Click();
    EXPECT_EQ(boxes.shown().last().title, "Location Code Not Complete");
    boxes.answer(vbOK);
    EXPECT_FALSE(w.OK_Click());
    EXPECT_EQ(boxes.shown().last().title, "Location Code Not Complete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 0);

    openMultiWithoutSites();
    frmSiteSetup site;
    site.ctlSiteName->setText("Store");
    // "016-0001" lacks the last group of a code such as "016-0001-1". Once the location is
    // complete, the site code "1" is refused in turn, because it must have three digits, as in
    // "001".
    site.ctlLocCode->setText("016-0001");
    boxes.answer(vbOK);
    site.OK_Click();
    EXPECT_EQ(boxes.shown().last().title, "Location Code Not Complete");
    site.ctlLocCode->setText("016-0001-1");
    site.ctlSiteCode->setText("1");
    boxes.answer(vbOK);
    site.OK_Click();
    EXPECT_EQ(boxes.shown().last().title, "Site Code Not Complete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 0);
}

TEST_F(ClientWindowsTest, DuplicateNameSavesNothingAndSaysNoSaved) {
    addSingleClient("Alpha");
    clientGlobals().gblClientSetupMode = "Setup";
    frmClientSetup w{returns};
    // The name differs from the stored "Alpha" in case alone, while the number and the location
    // are new, so the refusal shows that names are compared without regard to case.
    w.ctlClientName->setText("ALPHA");
    w.ctlIBTNo->setText("99999999");
    pickLocation(LoadMethodRate(), "001-0004-8");
    boxes.answer(vbOK);
    EXPECT_FALSE(w.OK_Click());
    EXPECT_EQ(boxes.shown().last().title, "Duplicate Client Name");
    // After a refusal the typed name stays in the window for correction, and the row count shows
    // that neither a second row nor a partial one was left.
    EXPECT_EQ(w.ctlClientName->text(), "ALPHA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 1);
}

TEST_F(ClientWindowsTest, SwitchingToSingleSiteDeletesSitesOnlyAfterTheSave) {
    addSingleClient("Alpha");
    addSingleClient("Beta");
    clientGlobals().gblClientSetupMode = "Edit";
    frmClientSetup w{returns};
    w.fpCombo1->setText("Beta");
    w.fpCombo1_Pick();
    // To ST-2: stored at once; the client has no sites yet.
    boxes.answer(vbOK);
    // Setting the option runs its handler straight away, as a click would, so the switch to
    // multi-site is in the database before OK is pressed.
    w.ctlST_2->setValue(true);
    EXPECT_EQ(boxes.shown().last().title, "ST-2 Client Setup");
    EXPECT_EQ(field("Beta", "MultiLoc").toInt(), 1);
    EXPECT_TRUE(w.ctlSiteSetupEdit->isVisibleTo(&w));  // the window is not shown: visible as part of it
    EXPECT_FALSE(w.ctlMethodRate->isVisibleTo(&w));
    EXPECT_TRUE(w.ctlSiteSetupEdit->isEnabled());
    EXPECT_FALSE(w.ctlMethodRate->isEnabled());
    // Three sites give the later counts something to lose. The one site of Alpha shows that the
    // deletion at the end is limited to the client being switched.
    for (const char* s : {"S 001", "S 002", "S 003"}) addSite("Beta", s);
    addSite("Alpha", "Other 001");

    // Back to ST-1 with a save check failing: the sites stay, the client stays multi-site.
    w.ctl_eFile->setValue(true);
    boxes.answer(vbYes).answer(vbOK);
    w.ctlST_1->setValue(true);
    EXPECT_EQ(boxes.shown().last().title, "Need eFile Signature Code to Save");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites WHERE ClientName = 'Beta'"), 3);
    EXPECT_EQ(field("Beta", "MultiLoc").toInt(), 1);
    // A failed switch is taken back in the window too: the ST-2 option is selected again and the
    // global flag stays at 1, in step with the stored row.
    EXPECT_TRUE(w.ctlST_2->isChecked());
    EXPECT_EQ(gbl().gblMultiLocFlag, 1);

    // Answering No keeps everything.
    w.ctlPaperReturn->setValue(true);
    boxes.answer(vbNo);
    w.ctlST_1->setValue(true);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites WHERE ClientName = 'Beta'"), 3);
    EXPECT_TRUE(w.ctlST_2->isChecked());

    // Yes with a passing save: the save asks for the location (the chooser still held Beta's old one),
    // the client is stored single-site there, then the sites go.
    boxes.answer(vbYes);
    int asked = 0;
    onModal = [&](QDialog* d) {
        auto* chooser = qobject_cast<frmMethodRate*>(d);
        // A dialog that is not the chooser gets 0 and is not counted, so the count of 1 below
        // stands for the chooser alone.
        if (!chooser) return 0;
        ++asked;
        EXPECT_EQ(chooser->model.ctlLocCode, "");
        EXPECT_EQ(chooser->model.ctlTotalRate, 0);
        // A location other than Beta's earlier 016-0001-1 is picked, so the stored 002-0008-5 can
        // only have come from this dialog.
        pickLocation(chooser, "002-0008-5");
        return int(QDialog::Accepted);
    };
    w.ctlST_1->setValue(true);
    onModal = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(field("Beta", "LocCode").toString(), "002-0008-5");
    EXPECT_EQ(field("Beta", "MultiLoc").toInt(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites WHERE ClientName = 'Beta'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites WHERE ClientName = 'Alpha'"), 1);
    // No answer left over means that the expected boxes really came up. An unused Yes or No would
    // otherwise answer a later question.
    EXPECT_EQ(boxes.pending(), 0);
}

TEST_F(ClientWindowsTest, DecliningSiteSetupKeepsAnExistingClientButRemovesANewOne) {
    addSingleClient("Alpha");
    // Turns Alpha into a multi-site client behind the windows' back, because switching it in the
    // window would show a box and save the client there.
    db().execute("UPDATE Client SET MultiLoc = 1 WHERE ClientName = 'Alpha'");
    addSite("Alpha", "Only 001");
    // A file named after the client stands in for its saved return. It has to survive the No given
    // below, just as the client row and its site do.
    folder.write("Alpha.CU", "saved return");
    {
        clientGlobals().gblClientSetupMode = "Edit";
        frmClientSetup w{returns};
        w.fpCombo1->setText("Alpha");  // one site: no warning; the pick stores it again as multi-site
        w.fpCombo1_Pick();
        boxes.answer(vbNo);
        w.Cancel_Click();
        EXPECT_EQ(boxes.shown().last().title, "Continue with ST-2 Setup?");
        EXPECT_TRUE(boxes.shown().last().text.contains("leave this ST-2 Client as it is"));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client WHERE ClientName = 'Alpha'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 1);
    EXPECT_TRUE(QFile::exists(folder.file("Alpha.CU")));

    // A new multi-site client added in this window and left with fewer than two sites goes on No.
    clientGlobals().gblClientSetupMode = "Setup";
    frmClientSetup w{returns};
    w.ctlClientName->setText("Gamma");
    w.ctlIBTNo->setText("12345678");
    boxes.answer(vbOK);  // no sites yet
    // The switch to ST-2 saves the new client at once, so Gamma has a row although OK was not
    // pressed. Its name field is locked from then on.
    w.ctlST_2->setValue(true);
    EXPECT_EQ(field("Gamma", "MultiLoc").toInt(), 1);
    EXPECT_FALSE(w.ctlClientName->isEnabled());
    boxes.answer(vbYes);
    w.Cancel_Click();  // Yes: stays
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client WHERE ClientName = 'Gamma'"), 1);
    boxes.answer(vbNo);
    w.Cancel_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client WHERE ClientName = 'Gamma'"), 0);
    // Removing the client also clears what referred to it: the saved flag and the current record
    // of the shared table. Closing the window unloads the chooser and clears the scratch workbook
    // pointer.
    EXPECT_FALSE(gbl().gblST2ClientSaved);
    EXPECT_FALSE(databases().rsClient->hasCurrent());
    EXPECT_EQ(methodRateForm(), nullptr);
    EXPECT_EQ(clients::scratchWorkbook(), nullptr);
}

TEST_F(ClientWindowsTest, DeleteRefusesTheLastClientAndTakesSitesAndReturn) {
    addSingleClient("Alpha");
    clientGlobals().gblClientSetupMode = "Edit";
    frmClientSetup w{returns};
    w.fpCombo1->setText("Alpha");
    w.fpCombo1_Pick();
    boxes.answer(vbOK);
    w.DeleteClientButt_Click();
    EXPECT_EQ(boxes.shown().last().title, "Trying to Delete Only Client");
    // Loading a chooser that is already loaded changes nothing, so Alpha's is unloaded first and
    // Beta is entered in a new one.
    UnloadMethodRate();

    addSingleClient("Beta");
    // Adding Beta left the global mode at Setup, while the window still open here works in Edit
    // mode, so the mode is set back before the next pick.
    clientGlobals().gblClientSetupMode = "Edit";
    w.fpCombo1->setText("Beta");
    w.fpCombo1_Pick();
    folder.write("Beta.CU", "saved return");
    boxes.answer(vbNo);
    w.DeleteClientButt_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client"), 2);
    boxes.answer(vbYes);
    w.DeleteClientButt_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Client WHERE ClientName = 'Beta'"), 0);
    // The saved return goes with the client row. After that no client is picked, so OK and Delete
    // are disabled, and the list, now holding Alpha alone, has been refilled.
    EXPECT_FALSE(QFile::exists(folder.file("Beta.CU")));
    EXPECT_FALSE(w.OK->isEnabled());
    EXPECT_FALSE(w.DeleteClientButt->isEnabled());
    EXPECT_EQ(w.fpCombo1->ListCount(), 1);
}

TEST_F(ClientWindowsTest, SitesAreAddedRefusedAsDuplicatesEditedAndDeleted) {
    openMultiWithoutSites();
    LoadMethodRate();
    {
        frmSiteSetup w;
        EXPECT_EQ(w.ctlSiteCode->text(), "001");
        w.ctlSiteName->setText("North/Store's.");
        // No location yet: the chooser opens, and its OK fills location, name and site code.
        onModal = [&](QDialog* d) {
            auto* chooser = qobject_cast<frmMethodRate*>(d);
            pickLocation(chooser, "016-0001-1");
            // The chooser hands its values back through its own OK, so the handler runs OK_Click
            // itself before ending the dialog with 1.
            chooser->OK_Click();
            return 1;
        };
        // A site code typed before the chooser opens does not last: the values handed back put 001
        // in place of 005.
        w.ctlSiteCode->setText("005");
        w.OK_Click();
        EXPECT_EQ(w.ctlSiteName->text(), "North Store s ");
        EXPECT_EQ(w.ctlLocCode->text(), "016-0001-1");
        EXPECT_EQ(w.ctlSiteCode->text(), "001");
        EXPECT_EQ(w.ctlTownName->text(), "CHICAGO");
        // The first OK merely fetched the location and wrote no row. It takes a second OK to save
        // the site, and its Yes answers the question about another one.
        EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 0);
        boxes.answer(vbYes);
        w.OK_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 1);
        EXPECT_EQ(w.ctlSiteCode->text(), "001");
        EXPECT_EQ(w.ctlSiteName->text(), "");
        // Same location and site code: refused, fields kept.
        w.ctlSiteName->setText("South");
        // The location is typed in directly this time, so the chooser does not open and the
        // duplicate check is reached at once.
        w.ctlLocCode->setText("016-0001-1");
        w.ctlTownName->setText("CHICAGO");
        boxes.answer(vbOK);
        w.OK_Click();
        EXPECT_EQ(boxes.shown().last().title, "Duplicate Site Name or Location Code/Site Code");
        EXPECT_EQ(w.ctlSiteName->text(), "South");
        // A new site code is enough to make the pair different: 016-0001-1 with 002 is accepted
        // where 016-0001-1 with 001 was refused.
        w.ctlSiteCode->setText("002");
        boxes.answer(vbNo);
        w.OK_Click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 2);
    }
    auto rs = db().openDynaset("SELECT LocCode, GenRateX FROM ST2Sites WHERE SiteName = 'South'");
    EXPECT_EQ(rs->value(0).toString(), "016-0001-1 002 CHICAGO");

    WidgetWindowHost windows;
    registerClientWindows(windows, returns);  // the site pick list's resolver
    // Puts the recording host back in place after the registration, so that windows opened from
    // here on are recorded by the test.
    setWindowHost(&host);
    clientGlobals().gblSiteSetupMode = "Edit";
    LoadMethodRate();
    frmSiteSetup w;
    EXPECT_EQ(w.fpCombo1->ListCount(), 2);
    w.fpCombo1->setText("South");
    w.fpCombo1_Pick();
    EXPECT_TRUE(w.OK->isEnabled());
    EXPECT_EQ(w.ctlSiteCode->text(), "002");
    w.ctlAddr1->setText("9 South St");
    w.OK_Click();
    EXPECT_EQ(db().openDynaset("SELECT Addr1 FROM ST2Sites WHERE SiteName = 'South'")->value(0).toString(), "9 South St");
    // A chooser ended otherwise than by its OK hands nothing back: the site keeps its location, rate code
    // and MED flag together.
    const auto southRate = [this] {
        auto r = db().openDynaset("SELECT LocCode, GenRateX, StClairMEDFlag FROM ST2Sites WHERE SiteName = 'South'");
        return QStringList{r->value(0).toString(), r->value(1).toString(), r->value(2).toString()}.join('|');
    };
    const QString before = southRate();
    onModal = [&](QDialog* d) {
        pickLocation(qobject_cast<frmMethodRate*>(d), "082-0007-6");  // St. Clair, MED: another code and flag
        return int(QDialog::Rejected);
    };
    // Real clicks on the window's buttons: the chooser's refused doors cannot end it otherwise on a desktop
    // (the road of its doors shows that), so its host ends it here.
    w.show();
    // The clicks below are sent to real widgets, so the test waits until the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.ctlMethodRate, Qt::LeftButton);
    onModal = nullptr;
    QTest::mouseClick(w.OK, Qt::LeftButton);
    EXPECT_EQ(southRate(), before);
    boxes.answer(vbYes);
    w.DeleteSiteButt_Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 1);
    EXPECT_FALSE(w.OK->isEnabled());
    w.fpCombo1->setText("North Store s ");
    w.fpCombo1_Pick();
    // With one site left the deletion is refused by a plain OK box and not put as a question, so
    // the queued answer is OK and the row stays.
    boxes.answer(vbOK);
    w.DeleteSiteButt_Click();
    EXPECT_EQ(boxes.shown().last().title, "Trying to Delete Only ST-2 Site");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ST2Sites"), 1);
    EXPECT_EQ(boxes.pending(), 0);

    // A name that is no site's, then OK: each box carries the program's title (the road of the site
    // windows meets the first through the real list; the second needs the window's OK enabled with no site
    // picked, which a desktop reaches only after a failed pick like this one).
    w.fpCombo1->setText("Nowhere");
    boxes.answer(vbOK);
    w.fpCombo1_Pick();
    EXPECT_EQ(boxes.shown().last().text, "Site not found!");
    EXPECT_EQ(boxes.shown().last().title, "VeskTaxIL");
    boxes.answer(vbOK);
    QTest::mouseClick(w.OK, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().last().text.startsWith("Can't do a save right now.")) << boxes.shown().last().text.toStdString();
    EXPECT_EQ(boxes.shown().last().title, "VeskTaxIL");
    EXPECT_EQ(boxes.pending(), 0);
}

// Covers a cancelled file dialog first and then an import. The recording host shows the
// difference: no window after the cancel, and exactly one client setup window after the import.
TEST_F(ClientWindowsTest, DosImportReportsAndOpensClientSetupInEditMode) {
    test::ScriptedFileDialogs dialogs;
    dialogs.answer("");  // cancelled: nothing happens
    ConvertDosClients(returns);
    EXPECT_TRUE(host.shownNames().isEmpty());

    // One client takes two lines of nine quoted fields each. The name "Dos.One" is cleaned like a
    // typed one and stored as "Dos One".
    const QString rec1 = "\"Biz\",\"1 Main\",\"Town\",\"\",\"\",\"Svc\",\"Dos.One\",\"1234-5678\",\"016-0001-1\"\r\n"
                         "\"\",\"\",\"\",\"O1\",\"O2\",\"(312)555-1212\",\"0\",\"XRDCH.X\",\"Diner\"\r\n";
    // The extra line has two fields and no second line, so it makes no complete record, and the
    // report still counts one client.
    folder.write("CLIENTS.VTC", toAnsi(rec1 + "\"cut\",\"short\"\r\n"));
    dialogs.answer(folder.file("CLIENTS.VTC"));
    boxes.answer(vbOK);
    ConvertDosClients(returns);
    EXPECT_EQ(gbl().gblDialogFileName, folder.file("CLIENTS.VTC"));
    EXPECT_EQ(boxes.shown().last().title, "Finished Converting Clients");
    EXPECT_TRUE(boxes.shown().last().text.contains("1 client imported."));
    EXPECT_FALSE(boxes.shown().last().text.contains("converted"));
    EXPECT_EQ(field("Dos One", "TransAddr1").toString(), "Biz");
    // The import asks the host for the setup window by name instead of building it here. The mode
    // is Edit, because the clients already exist by then.
    EXPECT_EQ(host.shownNames(), QStringList{"frmClientSetup"});
    EXPECT_EQ(clientGlobals().gblClientSetupMode, "Edit");
    EXPECT_NE(methodRateForm(), nullptr);
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// An address line takes no more than the ST-2 page prints on the line of the site's amounts.
TEST_F(ClientWindowsTest, SiteAddressLinesTakeWhatTheST2PageHolds) {
    openMultiWithoutSites();
    frmSiteSetup site;
    site.show();
    for (controls::TextEdit* line : {site.ctlAddr1, site.ctlAddr2, site.ctlAddr3, site.ctlAddr4}) {
        // The text is typed key by key, so the limit acts as it does for a user. Of the 50
        // characters the first 41 are kept, up to the comma after "C", and the same limit holds on
        // all four lines.
        QTest::keyClicks(line, "1234 North Industrial Parkway Building C, Suite 17");
        EXPECT_EQ(line->text(), "1234 North Industrial Parkway Building C,") << line->objectName().toStdString();
    }
}

}  // namespace
}  // namespace vesk
