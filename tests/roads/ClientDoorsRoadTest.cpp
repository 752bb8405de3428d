// The doors of the client windows, as a preparer uses them: the new-or-edit chooser, the client setup
// window, the site new-or-edit chooser and the site setup window, each entered by every way the
// preparer has and left by every way out (a click on its button, Enter on that button, Esc, the
// window manager's close box, Alt+F4), and each pick list used by a typed name with Tab, a typed name
// followed at once by a click elsewhere, the arrow keys and a pick from the dropped-down list. After
// each row the road checks what a preparer would: the client database's rows, the saved-return files
// byte for byte, the return the main window shows, which windows are open, where the focus is.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "book/view/BookView.h"
#include "clients/ScratchWorkbook.h"
#include "clients/windows/ClientWindows.h"
#include "controls/MaskEdit.h"
#include "controls/PickCombo.h"
#include "controls/TextEdit.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "roads/Road.h"
#include "support/ClientDatabase.h"
#include "support/XScreen.h"
#include "worksheet/ReturnCells.h"

namespace vesk::test {
namespace {

class ClientDoors : public RoadTest {
protected:
    // The main window's client setup button, then the chooser's `road` ("Setup New Client(s)", "Edit or
    // Delete Client(s)"); `act` runs in the client setup window, which has closed when this returns.
    void inClientSetup(const QString& road, std::function<void(QWidget*)> act) {
        onWindow(QStringLiteral("frmNewOrEdit"), [road](QWidget* w) { click(button(w, road)); });
        onWindow(QStringLiteral("frmClientSetup"), std::move(act));
        click(child(main, QStringLiteral("buttClientSetup")));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }));
    }
    // A field of a client's row as the database holds it (another connection's view).
    static QString storedClient(const QString& client, const QString& field) {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        if (!db) return QStringLiteral("(no database)");
        auto rs = db->openDynaset(QStringLiteral("SELECT %1 FROM Client WHERE ClientName = ?").arg(field), {client});
        return rs->eof() ? QStringLiteral("(no client)") : rs->value(0).toString();
    }
    static QStringList names(const QStringList& rows) {
        QStringList first;
        for (const QString& row : rows) first << row.section(QLatin1Char('|'), 0, 0);
        return first;
    }
    // The sites of the database as "client|site" (a row begins with the site's name, then its client's).
    static QStringList siteNames(const QStringList& rows) {
        QStringList both;
        for (const QString& row : rows) both << row.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + row.section(QLatin1Char('|'), 0, 0);
        return both;
    }
    static QString text(QWidget* window, const char* name) {
        auto* edit = child<QLineEdit>(window, QLatin1String(name));
        return edit ? edit->text() : QString();
    }
    // What every way out of client setup leaves: only the main window, the rate chooser and the
    // scratch workbook unloaded, the main window with no client.
    void expectClientSetupClosed(const State& after, const char* door) {
        SCOPED_TRACE(door);
        EXPECT_EQ(after.shown, QStringList{"frmMain"});
        EXPECT_FALSE(after.loaded.contains(QStringLiteral("frmMethodRate"))) << "the rate chooser stayed loaded";
        EXPECT_EQ(clients::scratchWorkbook(), nullptr) << "the scratch workbook stayed loaded";
        EXPECT_EQ(after.onScreen, "|0.00") << "the main window still shows a client's return";
        // The focus goes to the main window's pick list (once the window manager has made the main window
        // the active one again after a close of its own).
        QString focus = after.focus;
        waitFor([&] { return (focus = state().focus) == QLatin1String("frmMain.fpCombo1"); }, 5000);
        EXPECT_EQ(focus, "frmMain.fpCombo1");
    }

    // A monthly filer in Chicago paying by check, without a phone number.
    const NewClient acmeNoPhone{.name = QStringLiteral("Acme Foods"), .ibt = QStringLiteral("12345678"),
                         .address = {QStringLiteral("ACME FOODS INC"), QStringLiteral("12 PARK AVE"), QStringLiteral("CHICAGO IL 60611")}};
    // A quarterly filer in Urbana.
    const NewClient betaUrbana{.name = QStringLiteral("Beta Hardware"),
                         .ibt = QStringLiteral("33334444"),
                         .phone = QStringLiteral("3125550123"),
                         .address = {QStringLiteral("BETA HARDWARE LLC"), QStringLiteral("9 STATE ST"),
                                     QStringLiteral("URBANA IL 61801")},
                         .location = QStringLiteral("URBANA"),
                         .frequency = QStringLiteral("Quarterly")};
    const NewClient cobalt{.name = QStringLiteral("Cobalt Tools"),
                           .ibt = QStringLiteral("77778888"),
                           .address = {QStringLiteral("COBALT TOOLS CO"), QStringLiteral("4 OAK ST"),
                                       QStringLiteral("DECATUR IL 62521")},
                           .location = QStringLiteral("DECATUR")};
};

// Client setup in Edit mode, entered through the main window's button with a client's return on the
// screen and left by each way out after another client was picked: each closes as Cancel does (the
// main window without a client, nothing written), so a Save in the main window writes no return over
// the picked client's saved one.
TEST_F(ClientDoors, EveryWayOutOfClientSetupIsItsCancel) {
    setUpClient(acmeNoPhone);
    setUpClient(betaUrbana);
    // Both have a saved return.
    for (const auto& [typed, receipts] : {std::pair{"Acm", "1000"}, std::pair{"Bet", "2000"}}) {
        pickClient(QLatin1String(typed));
        enterInCell(child(main, QStringLiteral("F1Book1")), TotReceipts, QLatin1String(receipts));
        answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
        click(child(main, QStringLiteral("buttSave")));
    }
    auto* mainList = child<controls::PickCombo>(main, QStringLiteral("fpCombo1"));
    for (const Door door : kEveryDoor) {
        SCOPED_TRACE(doorName(door));
        pickClient(QStringLiteral("Acm"));
        ASSERT_TRUE(waitFor([this] { return state().onScreen.startsWith(QLatin1String("Acme Foods|")); }));
        const State before = state();
        ASSERT_EQ(before.files.size(), 2) << before.files.keys().join(' ').toStdString();
        QString pickedIbt;
        inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
            pickFromList(w, QStringLiteral("Beta Hardware"));
            pickedIbt = text(w, "ctlIBTNo");
            leave(w, door, button(w, QStringLiteral("Cancel / Close")));
        });
        EXPECT_EQ(pickedIbt, "3333-4444");
        const State after = state();
        expectClientSetupClosed(after, doorName(door));
        EXPECT_EQ(after.clients, before.clients);
        EXPECT_EQ(after.files, before.files);

        // Save in the main window has no client to save for: Beta's saved return stays as it was.
        answer(QStringLiteral("Have to pick a client before you can do this..."), QStringLiteral("OK"));
        click(child(main, QStringLiteral("buttSave")));
        EXPECT_EQ(state().files, before.files) << "a return was written over a saved one";
        // The check dropped the client list down for a pick.
        if (waitFor([mainList] { return mainList->isDroppedDown(); }, 5000)) key(Qt::Key_Escape);
    }
}

// Client setup's OK in Edit mode saves the picked client and stays on it, by a click and by Enter.
TEST_F(ClientDoors, OKInEditModeSavesThePickedClientByAClickAndByEnter) {
    setUpClient(acmeNoPhone);
    setUpClient(betaUrbana);
    const State before = state();
    State open;
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Beta Hardware"));
        click(child(w, QStringLiteral("ctlAddr4")));
        type(QStringLiteral("SUITE 4"));
        click(button(w, QStringLiteral("OK / Save")));
        EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("Addr4")), "SUITE 4");
        click(child(w, QStringLiteral("ctlAddr5")));
        type(QStringLiteral("REAR DOOR"));
        leave(w, Door::Enter, button(w, QStringLiteral("OK / Save")));
        EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("Addr5")), "REAR DOOR");
        open = state();
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_EQ(open.shown, (QStringList{"frmClientSetup", "frmMain"})) << "OK in Edit mode closed the window";
    EXPECT_EQ(open.focus, "frmClientSetup.OK");
    const State after = state();
    expectClientSetupClosed(after, "Cancel after the saves");
    ASSERT_EQ(after.clients.size(), 2);
    EXPECT_EQ(after.clients[0], before.clients[0]) << "Acme's row changed";
    EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("IBTNo")), "3333-4444");
}

// The client pick list loads the client a preparer names, however the name got there: typed and
// left with Tab, typed and left with a click elsewhere, stepped to with the arrow keys, picked in the
// dropped-down list. Method/Rate and Delete act on the typed client, never on the one picked before,
// and the Delete question names the client it deletes.
TEST_F(ClientDoors, TheClientPickListLoadsATypedNameAndDeleteTakesIt) {
    setUpClient(acmeNoPhone);
    setUpClient(betaUrbana);
    setUpClient(cobalt);
    const State before = state();
    QString rateFor;
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        struct Row {
            const char* how;
            std::function<void()> pick;
            const char* ibt;
            bool leavesList;  // the focus has gone on from the list
        };
        const Row rows[] = {
            {"a pick in the dropped list", [w] { pickFromList(w, QStringLiteral("Acme Foods")); }, "1234-5678", false},
            {"typed, Tab", [w] { typeInList(w, QStringLiteral("Bet")); key(Qt::Key_Tab); }, "3333-4444", true},
            {"typed, a click elsewhere", [w] { typeInList(w, QStringLiteral("Cob")); click(child(w, QStringLiteral("ctlOther1"))); },
             "7777-8888", true},
            {"the arrow keys, Enter", [w] {
                 typeInList(w, QStringLiteral("Acm"));
                 key(Qt::Key_Down);  // Beta Hardware
                 key(Qt::Key_Return);
             }, "3333-4444", true},
            {"typed, Enter", [w] { typeInList(w, QStringLiteral("Acm")); key(Qt::Key_Return); }, "1234-5678", true},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.how);
            row.pick();
            EXPECT_TRUE(waitFor([&] { return text(w, "ctlIBTNo") == QLatin1String(row.ibt); })) << text(w, "ctlIBTNo").toStdString();
            if (row.leavesList) {
                EXPECT_NE(QApplication::focusWidget(), child<controls::PickCombo>(w, QStringLiteral("fpCombo1"))->lineEdit())
                    << "the focus stayed in the list";
            }
        }
        // A name that is no client: told, nothing else changes.
        answer(QStringLiteral("Client not found!"), QStringLiteral("OK"));
        typeInList(w, QStringLiteral("Zz"));
        key(Qt::Key_Tab);
        EXPECT_EQ(text(w, "ctlIBTNo"), "1234-5678");

        // After a real pick, a typed name is what Method/Rate and Delete act on.
        pickFromList(w, QStringLiteral("Acme Foods"));
        onWindow(QStringLiteral("frmMethodRate"), [&rateFor](QWidget* chooser) {
            rateFor = text(chooser, "ctlClientName");
            click(button(chooser, QStringLiteral("OK")));
        });
        typeInList(w, QStringLiteral("Cob"));
        click(button(w, QStringLiteral("Method, Rate, Location Code")));

        pickFromList(w, QStringLiteral("Acme Foods"));
        answer(QStringLiteral("Delete Client?"), QStringLiteral("Yes"));
        typeInList(w, QStringLiteral("Bet"));
        click(button(w, QStringLiteral("Delete Client")));
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_EQ(rateFor, "Cobalt Tools");
    ASSERT_FALSE(boxesSeen().isEmpty());
    EXPECT_TRUE(boxesSeen().last().contains(QLatin1String("Beta Hardware"))) << boxesSeen().last().toStdString();
    const State after = state();
    expectClientSetupClosed(after, "Cancel");
    EXPECT_EQ(names(after.clients), (QStringList{"Acme Foods", "Cobalt Tools"}));
    EXPECT_EQ(after.clients[0], before.clients[0]) << "Acme's row changed";
    EXPECT_EQ(after.clients[1], before.clients[2]) << "Cobalt's row changed";
}

// A button pressed by its Alt mnemonic (typed on the X server's keyboard, the focus still in the
// list) acts on the name typed into the pick list, as a click does: Method/Rate opens for the typed
// client, Delete asks about and deletes the typed client, never the one picked before.
TEST_F(ClientDoors, AButtonPressedByItsMnemonicActsOnTheTypedName) {
    setUpClient(acmeNoPhone);
    setUpClient(betaUrbana);
    setUpClient(cobalt);
    const State before = state();
    QString rateFor;
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        auto* list = child<controls::PickCombo>(w, QStringLiteral("fpCombo1"));
        struct Row {
            const char* how;
            const char* typed;
            char mnemonic;
        };
        // Alt+M: "&Method, Rate, Location Code"; Alt+D: "&Delete Client".
        for (const Row row : {Row{"Alt+M after Cob typed", "Cob", 'm'}, Row{"Alt+D after Bet typed", "Bet", 'd'}}) {
            SCOPED_TRACE(row.how);
            pickFromList(w, QStringLiteral("Acme Foods"));
            ASSERT_TRUE(waitFor([&] { return text(w, "ctlIBTNo") == QLatin1String("1234-5678"); }));
            typeInList(w, QLatin1String(row.typed));
            ASSERT_TRUE(list->lineEdit()->hasFocus());
            if (row.mnemonic == 'm') {
                onWindow(QStringLiteral("frmMethodRate"), [&rateFor](QWidget* chooser) {
                    rateFor = text(chooser, "ctlClientName");
                    click(button(chooser, QStringLiteral("OK")));
                });
            } else {
                answer(QStringLiteral("Delete Client?"), QStringLiteral("Yes"));
            }
            altKey(row.mnemonic);
            EXPECT_TRUE(waitFor([&] { return row.mnemonic == 'm' ? !rateFor.isEmpty() : answersLeft() == 0; }));
            ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget() || QApplication::activeModalWidget()->objectName() == QLatin1String("frmClientSetup"); }));
        }
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_EQ(rateFor, "Cobalt Tools");
    ASSERT_FALSE(boxesSeen().isEmpty());
    EXPECT_TRUE(boxesSeen().last().contains(QLatin1String("Beta Hardware"))) << boxesSeen().last().toStdString();
    const State after = state();
    EXPECT_EQ(names(after.clients), (QStringList{"Acme Foods", "Cobalt Tools"}));
    EXPECT_EQ(after.clients[0], before.clients[0]) << "Acme's row changed";
}

// An Alt+letter that is no shortcut of the window, typed on the X server's keyboard into a field,
// types nothing and nothing of it is saved: Address Line 4 after Alt+Q and Alt+Z, the bank account
// name after Alt+T.
TEST_F(ClientDoors, AnAltLetterTypesNothingIntoAClientsFields) {
    setUpClient(beta);
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Beta Hardware"));
        struct Row {
            const char* field;
            const char* letters;
        };
        for (const Row row : {Row{"ctlAddr4", "qz"}, Row{"ctlBankAcctName", "t"}}) {
            SCOPED_TRACE(row.field);
            auto* field = child<QLineEdit>(w, QLatin1String(row.field));
            click(field);
            key(Qt::Key_Home);
            const QString before = field->text();
            for (const char* c = row.letters; *c; ++c) altKey(*c);
            // A plain digit after them: once it is in, so would they be.
            xType(QStringLiteral("7"));
            EXPECT_TRUE(waitFor([&] { return field->text().startsWith(QLatin1Char('7')); })) << field->text().toStdString();
            EXPECT_EQ(field->text(), QLatin1Char('7') + before);
            key(Qt::Key_Backspace);
        }
        // A change typed plainly shows that the save took the fields as they stand.
        click(child(w, QStringLiteral("ctlAddr5")));
        type(QStringLiteral("REAR DOOR"));
        click(button(w, QStringLiteral("OK / Save")));
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("Addr5")), "REAR DOOR");
    EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("Addr4")), "");
    EXPECT_EQ(storedClient(QStringLiteral("Beta Hardware"), QStringLiteral("BankAcctName")).trimmed(), "Beta Hardware LLC");
}

// New ST-2 clients set up one after another, each client setup left by another way out: each way out
// ends the new client (the next new client is added, not written over the one before); the rate
// chooser and the scratch workbook are unloaded; a new ST-2 client with one site is asked about at
// every way out and removed on No.
TEST_F(ClientDoors, EveryWayOutEndsANewST2Client) {
    const auto st2 = [](const char* name, const char* ibt, std::pair<const char*, const char*> first,
                        std::pair<const char*, const char*> second, Door door) {
        NewClient c{.name = QLatin1String(name), .ibt = QLatin1String(ibt), .address = {QString::fromLatin1(name).toUpper()}};
        c.eFile = false;
        c.sites = {{QLatin1String(first.first), {QString::fromLatin1(first.first).toUpper()}, QLatin1String(first.second)},
                   {QLatin1String(second.first), {QString::fromLatin1(second.first).toUpper()}, QLatin1String(second.second)}};
        c.leaveBy = door;
        return c;
    };
    const NewClient clients[] = {
        st2("Lakeside Stores", "55556666", {"Avenue Store", "TAMMS"}, {"Bridge Depot", "URBANA"}, Door::Esc),
        st2("Riverside Shops", "55557777", {"Cedar Outlet", "DECATUR"}, {"Dock Kiosk", "DANVILLE"}, Door::CloseBox),
        st2("Stone Markets", "55558888", {"Elm Corner", "CAMP POINT"}, {"Fir Lane", "CHILLICOTHE"}, Door::AltF4),
        st2("Timber Goods", "55559999", {"Gate Stand", "CHICAGO"}, {"Hill Stand", "TAMMS"}, Door::Click),
    };
    QStringList expected, expectedSites;
    for (const NewClient& c : clients) {
        SCOPED_TRACE(doorName(c.leaveBy));
        setUpClient(c);
        expected << c.name;
        for (const NewSite& s : c.sites) expectedSites << c.name + QLatin1Char('|') + s.name;
        const State after = state();
        expectClientSetupClosed(after, doorName(c.leaveBy));
        EXPECT_EQ(names(after.clients), expected);
        EXPECT_EQ(storedClient(c.name, QStringLiteral("MultiLoc")), "1");
        EXPECT_EQ(siteNames(after.sites), expectedSites);
    }

    // A new ST-2 client with one site: Esc asks, Yes keeps the window open on it; the close box asks
    // again, No removes the client and its site.
    NewClient one = st2("Upland Co", "44443333", {"Ivy Shop", "CHICAGO"}, {"", ""}, Door::Esc);
    one.sites.removeLast();
    inClientSetup(QStringLiteral("Setup New Client(s)"), [&](QWidget* w) {
        click(child(w, QStringLiteral("ctlClientName")));
        type(one.name);
        click(child(w, QStringLiteral("ctlIBTNo")));
        key(Qt::Key_Home);
        type(one.ibt);
        answer(QStringLiteral("ST-2 Client has no sites"), QStringLiteral("OK"));
        click(button(w, QStringLiteral("ST-2 (Multi-Location)")));
        onWindow(QStringLiteral("frmSiteNewOrEdit"), [](QWidget* chooser) { click(button(chooser, QStringLiteral("Setup New Site"))); });
        onWindow(QStringLiteral("frmSiteSetup"), [this](QWidget* site) {
            click(child(site, QStringLiteral("ctlSiteName")));
            type(QStringLiteral("Ivy Shop"));
            chooseLocationWhenAsked(QStringLiteral("CHICAGO"));
            click(button(site, QStringLiteral("Method, Rate, Location Code")));
            answer(QStringLiteral("Add another?"), QStringLiteral("No"));
            click(button(site, QStringLiteral("OK / Save")));
        });
        click(button(w, QStringLiteral("ST-2 Sites Setup/Edit")));
        answer(QStringLiteral("Continue with ST-2 Setup?"), QStringLiteral("Yes"));
        leave(w, Door::Esc);
        EXPECT_TRUE(waitFor([&] { return answersLeft() == 0; }));
        EXPECT_TRUE(w->isVisible()) << "Yes closed the window";
        EXPECT_EQ(storedClient(one.name, QStringLiteral("MultiLoc")), "1");
        answer(QStringLiteral("Continue with ST-2 Setup?"), QStringLiteral("No"));
        leave(w, Door::CloseBox);
    });
    const State after = state();
    expectClientSetupClosed(after, "No to the site check");
    EXPECT_EQ(names(after.clients), expected) << "the new client with one site stayed";
    EXPECT_EQ(siteNames(after.sites), expectedSites);
}

// A new ST-2 client goes back to ST-1 in Setup mode: the switch asks for the location in an empty
// chooser (nothing kept from the single-site client saved before it in the same window), its row (added
// as a multi-site client) becomes a single-site client with the location chosen, and the window offers
// the next client.
TEST_F(ClientDoors, ANewST2ClientGoesBackToST1) {
    bool askedEmpty = false;
    inClientSetup(QStringLiteral("Setup New Client(s)"), [this, &askedEmpty](QWidget* w) {
        // First a single-site client in Chicago, and Yes to "Add another?".
        click(child(w, QStringLiteral("ctlClientName")));
        type(QStringLiteral("Corner Shop"));
        click(child(w, QStringLiteral("ctlIBTNo")));
        key(Qt::Key_Home);
        type(QStringLiteral("22224444"));
        chooseLocationWhenAsked(QStringLiteral("CHICAGO"));
        click(button(w, QStringLiteral("Method, Rate, Location Code")));
        answer(QStringLiteral("Add another?"), QStringLiteral("Yes"));
        click(button(w, QStringLiteral("OK / Save")));
        ASSERT_EQ(storedClient(QStringLiteral("Corner Shop"), QStringLiteral("LocCode")), "016-0001-1");
        // Then the ST-2 client, switched back.
        click(child(w, QStringLiteral("ctlClientName")));
        type(QStringLiteral("Switch Back Co"));
        click(child(w, QStringLiteral("ctlIBTNo")));
        key(Qt::Key_Home);
        type(QStringLiteral("22223333"));
        answer(QStringLiteral("ST-2 Client has no sites"), QStringLiteral("OK"));
        click(button(w, QStringLiteral("ST-2 (Multi-Location)")));
        EXPECT_FALSE(child(w, QStringLiteral("ctlClientName"))->isEnabled());
        EXPECT_EQ(storedClient(QStringLiteral("Switch Back Co"), QStringLiteral("MultiLoc")), "1");
        chooseLocationWhenAsked(QStringLiteral("URBANA"), [&askedEmpty](QWidget* chooser) {
            askedEmpty = child<controls::MaskEdit>(chooser, QStringLiteral("ctlLocCode"))->text().isEmpty();
        });
        answer(QStringLiteral("Add another?"), QStringLiteral("No"));
        click(button(w, QStringLiteral("ST-1")));
    });
    EXPECT_TRUE(askedEmpty) << "the switch to ST-1 offered the location of the client set up before";
    const State after = state();
    expectClientSetupClosed(after, "No to Add another?");
    EXPECT_EQ(names(after.clients), (QStringList{"Corner Shop", "Switch Back Co"}));
    EXPECT_EQ(storedClient(QStringLiteral("Switch Back Co"), QStringLiteral("MultiLoc")), "0");
    EXPECT_EQ(storedClient(QStringLiteral("Switch Back Co"), QStringLiteral("LocCode")), "010-0001-2");
    EXPECT_TRUE(after.sites.isEmpty());
    for (const QString& box : boxesSeen())
        EXPECT_FALSE(box.contains(QLatin1String("Duplicate Client Name"))) << box.toStdString();
}

// The new-or-edit chooser, entered by the main window's button and its File menu item, and left by
// every way out of its Cancel: nothing changes (the return on the screen stays, the focus goes back
// to the main window). Its other buttons by Enter lead to client setup in their modes; Import DOS
// Clients with the file dialog cancelled comes back to the main window; the import's ending in client
// setup is left by every way out as Cancel.
TEST_F(ClientDoors, TheClientChoosersDoors) {
    setUpClient(acmeNoPhone);
    pickClient(QStringLiteral("Acm"));
    enterInCell(child(main, QStringLiteral("F1Book1")), TotReceipts, QStringLiteral("1500"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const auto enter = [this](bool byMenu) {
        if (byMenu) chooseMenu(QStringLiteral("File"), QStringLiteral("Setup/Edit Clients..."));
        else click(child(main, QStringLiteral("buttClientSetup")));
    };
    bool byMenu = false;
    for (const Door door : kEveryDoor) {
        SCOPED_TRACE(doorName(door));
        byMenu = !byMenu;
        const State before = state();
        ASSERT_TRUE(before.onScreen.startsWith(QLatin1String("Acme Foods|"))) << before.onScreen.toStdString();
        onWindow(QStringLiteral("frmNewOrEdit"), [door](QWidget* w) { leave(w, door, button(w, QStringLiteral("Cancel"))); });
        enter(byMenu);
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmNewOrEdit")); }));
        const State after = state();
        EXPECT_EQ(after.shown, QStringList{"frmMain"});
        EXPECT_EQ(after.onScreen, before.onScreen);
        EXPECT_EQ(after.clients, before.clients);
        EXPECT_EQ(after.files, before.files);
        EXPECT_TRUE(waitFor([&] { return state().focus.startsWith(QLatin1String("frmMain")); })) << state().focus.toStdString();
    }

    // The roads into client setup, by Enter on the chooser's buttons: each mode shows its own controls.
    struct Road {
        const char* caption;
        const char* shownControl;  // the control only that mode shows
    };
    for (const Road road : {Road{"Setup New Client(s)", "ctlClientName"}, Road{"Edit or Delete Client(s)", "fpCombo1"}}) {
        SCOPED_TRACE(road.caption);
        bool modeShown = false;
        onWindow(QStringLiteral("frmNewOrEdit"), [road](QWidget* w) { leave(w, Door::Enter, button(w, QLatin1String(road.caption))); });
        onWindow(QStringLiteral("frmClientSetup"), [&](QWidget* w) {
            modeShown = child(w, QLatin1String(road.shownControl))->isVisible();
            click(button(w, QStringLiteral("Cancel / Close")));
        });
        enter(false);
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }));
        EXPECT_TRUE(modeShown);
        expectClientSetupClosed(state(), road.caption);
        pickClient(QStringLiteral("Acm"));
    }

    // Import DOS Clients with the file dialog cancelled: back in the main window, nothing imported.
    const State beforeImport = state();
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Import DOS Clients"))); });
    onWindow(QStringLiteral("QFileDialog"), [](QWidget* dialog) { leave(dialog, Door::Esc); });
    enter(false);
    EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(state().shown, QStringList{"frmMain"});
    EXPECT_EQ(state().clients, beforeImport.clients);

    // The DOS import ends in client setup (Edit mode), by the menu and by the chooser: every way out of
    // it is its Cancel.
    folder.write(QStringLiteral("dos/CLIENTS.VTC"),
                 "\"CORNER MARKET\",\"5 ELM ST\",\"SPRINGFIELD IL 62701\",\"\",\"\",\"\",\"Corner Market\",\"5555-6666\","
                 "\"016-0001-1\"\r\n\"\",\"\",\"\",\"\",\"\",\"(217)555-0142\",\"0\",\"XRDCH.X\",\"Grocery\"\r\n");
    for (const Door door : {Door::Esc, Door::AltF4}) {
        SCOPED_TRACE(doorName(door));
        const bool fromChooser = door == Door::AltF4;
        chooseFileWhenAsked(folder.file(QStringLiteral("dos/CLIENTS.VTC")));
        answer(QStringLiteral("Finished Converting Clients"), QStringLiteral("OK"));
        QString mode;
        onWindow(QStringLiteral("frmClientSetup"), [&mode, door](QWidget* w) {
            mode = child(w, QStringLiteral("fpCombo1"))->isVisible() ? QStringLiteral("Edit") : QStringLiteral("Setup");
            pickFromList(w, QStringLiteral("Corner Market"));
            leave(w, door, button(w, QStringLiteral("Cancel / Close")));
        });
        if (fromChooser) {
            onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Import DOS Clients"))); });
            enter(false);
        } else {
            chooseMenu(QStringLiteral("File"), QStringLiteral("Import DOS Clients..."));
        }
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }));
        EXPECT_EQ(mode, "Edit");
        const State after = state();
        expectClientSetupClosed(after, doorName(door));
        EXPECT_TRUE(names(after.clients).contains(QStringLiteral("Corner Market")));
        EXPECT_EQ(after.files, beforeImport.files) << "a saved return changed";
    }
}

// A DOS client file of many records: the import shows how far it is, and its Cancel (a click, then Esc)
// stops it there, as its close box and Alt+F4 do; the clients before stay, whole, and the closing message
// says it stopped. Then the file of commas a damaged disk leaves is refused before anything is imported.
TEST_F(ClientDoors, ALongDosImportShowsItsProgressAndStopsAtCancel) {
    for (const Door door : {Door::Click, Door::Esc, Door::CloseBox, Door::AltF4}) {
        SCOPED_TRACE(doorName(door));
        // Clients of names of their own for each door: the records an earlier import took are passed over
        // as clients already there, and would count as nothing imported here.
        QByteArray records;
        for (int i = 0; i < 60000; ++i) {
            const QByteArray name = "Door " + QByteArray::number(int(door)) + " Imported " + QByteArray::number(i) + " Diner";
            records += "\"" + name + "\",\"1 Main\",\"Town IL\",\"\",\"\",\"\",\"" + name + "\",\"1234-5678\",\"016-0001-1\"\r\n"
                       "\"\",\"\",\"\",\"\",\"\",\"(312)555-1212\",\"0\",\"XRDCH.X\",\"Diner\"\r\n";
        }
        folder.write(QStringLiteral("dos/MANY.VTC"), records);
        const qsizetype before = state().clients.size();
        chooseFileWhenAsked(folder.file(QStringLiteral("dos/MANY.VTC")));
        QString title, caption;
        onWindow(QStringLiteral("frmConvertProgress"), [&title, &caption, door](QWidget* w) {
            title = w->windowTitle();
            auto* label = w->findChild<QLabel*>();
            caption = label ? label->text() : QString();
            // Whole, and inside the smallest screen the program is made for.
            if (label) {
                EXPECT_GE(label->width(), label->sizeHint().width());
            }
            EXPECT_LE(w->frameGeometry().width(), 1024);
            keepScreenshot(XScreen::instance().grab(w),
                           QStringLiteral("frmConvertProgress-%1dpi").arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
            leave(w, door, button(w, QStringLiteral("Cancel")));
        });
        answer(QStringLiteral("Finished Converting Clients"), QStringLiteral("OK"));
        onWindow(QStringLiteral("frmClientSetup"), [](QWidget* w) { click(button(w, QStringLiteral("Cancel / Close"))); });
        chooseMenu(QStringLiteral("File"), QStringLiteral("Import DOS Clients..."));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmClientSetup")); }, 120000));
        EXPECT_EQ(title, "Converting Clients");
        EXPECT_EQ(caption, "Converting the DOS clients...");
        ASSERT_FALSE(boxesSeen().isEmpty());
        EXPECT_TRUE(boxesSeen().last().contains("The import was stopped before the end of the file.")) << boxesSeen().last().toStdString();
        const qsizetype added = state().clients.size() - before;
        EXPECT_GT(added, 0);
        EXPECT_LT(added, 60000) << "Cancel stopped nothing";
    }

    // A file of nothing but commas: refused, nothing imported, no client setup.
    folder.write(QStringLiteral("dos/COMMAS.VTC"), QByteArray(1 << 20, ','));
    const qsizetype before = state().clients.size();
    chooseFileWhenAsked(folder.file(QStringLiteral("dos/COMMAS.VTC")));
    answer(QStringLiteral("is not a Vesk Tax DOS clients file: its first record has no client name"), QStringLiteral("OK"));
    chooseMenu(QStringLiteral("File"), QStringLiteral("Import DOS Clients..."));
    EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(state().shown, QStringList{"frmMain"});
    EXPECT_EQ(state().clients.size(), before);
}

class SiteDoors : public ClientDoors {
protected:
    // Paper filer with three sites in three locations.
    const NewClient lake{.name = QStringLiteral("Lakeside Stores"),
                         .ibt = QStringLiteral("55556666"),
                         .address = {QStringLiteral("LAKESIDE STORES INC"), QStringLiteral("1 LAKE ST"), QStringLiteral("CHICAGO IL 60601")},
                         .eFile = false,
                         .sites = {{QStringLiteral("Avenue Store"), {QStringLiteral("AVENUE STORE")}, QStringLiteral("TAMMS")},
                                   {QStringLiteral("Bridge Depot"), {QStringLiteral("BRIDGE DEPOT")}, QStringLiteral("URBANA")},
                                   {QStringLiteral("Corner Shop"), {QStringLiteral("CORNER SHOP")}, QStringLiteral("DECATUR")}}};
    // In client setup `w`, on the multi-site client: the site button, then `inChooser` in the site chooser.
    void throughSiteButton(QWidget* w, std::function<void(QWidget*)> inChooser) {
        onWindow(QStringLiteral("frmSiteNewOrEdit"), std::move(inChooser));
        click(button(w, QStringLiteral("ST-2 Sites Setup/Edit")));
        EXPECT_TRUE(waitFor([] {
            return !windowHost().find(QStringLiteral("frmSiteNewOrEdit")) && !windowHost().find(QStringLiteral("frmSiteSetup"));
        }));
    }
    static const QStringList& clientSetupOpen() {
        static const QStringList shown{"frmClientSetup", "frmMain"};
        return shown;
    }
};

// The site chooser and the site setup window, entered through client setup's site button: every way
// out of each is its Cancel (nothing written, the rate chooser unloaded, client setup active again);
// OK by a click and by Enter saves; the site pick list loads a typed name (Tab, a click elsewhere, the
// arrow keys) as a pick in the dropped list, and Delete takes the typed site, naming it; Method/Rate and
// Delete pressed by their Alt mnemonics with the focus still in the list act on the typed site too.
TEST_F(SiteDoors, EveryDoorOfTheSiteWindows) {
    setUpClient(lake);
    const State start = state();
    ASSERT_EQ(siteNames(start.sites), (QStringList{"Lakeside Stores|Avenue Store", "Lakeside Stores|Bridge Depot",
                                                   "Lakeside Stores|Corner Shop"}));
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Lakeside Stores"));
        ASSERT_TRUE(waitFor([w] { return button(w, QStringLiteral("ST-2 Sites Setup/Edit"))->isEnabled(); }));
        const State before = state();

        // The site chooser's Cancel, every way.
        for (const Door door : kEveryDoor) {
            SCOPED_TRACE(std::string("site chooser: ") + doorName(door));
            throughSiteButton(w, [door](QWidget* chooser) { leave(chooser, door, button(chooser, QStringLiteral("Cancel"))); });
            const State after = state();
            EXPECT_EQ(after.shown, clientSetupOpen());
            EXPECT_EQ(after.sites, before.sites);
            EXPECT_TRUE(waitFor([this] { return state().focus.startsWith(QLatin1String("frmClientSetup")); }, 5000))
                << "the focus is in " << state().focus.toStdString();
        }

        // The site setup window's Cancel, every way, after a site was picked and changed.
        for (const Door door : kEveryDoor) {
            SCOPED_TRACE(std::string("site setup: ") + doorName(door));
            QString pickedAddress;
            throughSiteButton(w, [&](QWidget* chooser) {
                onWindow(QStringLiteral("frmSiteSetup"), [&](QWidget* site) {
                    pickFromList(site, QStringLiteral("Bridge Depot"));
                    pickedAddress = text(site, "ctlAddr1");
                    click(child(site, QStringLiteral("ctlAddr2")));
                    type(QStringLiteral("NOT KEPT"));
                    leave(site, door, button(site, QStringLiteral("Cancel / Close")));
                });
                click(button(chooser, QStringLiteral("Edit or Delete Site(s)")));
            });
            EXPECT_EQ(pickedAddress, "BRIDGE DEPOT");
            const State after = state();
            EXPECT_EQ(after.shown, clientSetupOpen());
            EXPECT_FALSE(after.loaded.contains(QStringLiteral("frmMethodRate"))) << "the rate chooser stayed loaded";
            EXPECT_EQ(after.sites, before.sites);
            EXPECT_TRUE(waitFor([this] { return state().focus.startsWith(QLatin1String("frmClientSetup")); }, 5000))
                << "the focus is in " << state().focus.toStdString();
        }

        // OK in Edit mode by a click saves the picked site and stays; the site pick list, every way.
        throughSiteButton(w, [&](QWidget* chooser) {
            onWindow(QStringLiteral("frmSiteSetup"), [&](QWidget* site) {
                pickFromList(site, QStringLiteral("Corner Shop"));
                click(child(site, QStringLiteral("ctlAddr2")));
                type(QStringLiteral("3 ELM ST"));
                click(button(site, QStringLiteral("OK / Save")));
                EXPECT_TRUE(site->isVisible()) << "OK in Edit mode closed the window";
                struct Row {
                    const char* how;
                    std::function<void()> pick;
                    const char* address;
                };
                const Row rows[] = {
                    {"typed, Tab", [site] { typeInList(site, QStringLiteral("Ave")); key(Qt::Key_Tab); }, "AVENUE STORE"},
                    {"typed, a click elsewhere", [site] { typeInList(site, QStringLiteral("Bri")); click(child(site, QStringLiteral("ctlAddr3"))); },
                     "BRIDGE DEPOT"},
                    {"the arrow keys, Enter", [site] {
                         typeInList(site, QStringLiteral("Ave"));
                         key(Qt::Key_Down);
                         key(Qt::Key_Down);  // Corner Shop
                         key(Qt::Key_Return);
                     }, "CORNER SHOP"},
                    {"a pick in the dropped list", [site] { pickFromList(site, QStringLiteral("Avenue Store")); }, "AVENUE STORE"},
                };
                for (const Row& row : rows) {
                    SCOPED_TRACE(row.how);
                    row.pick();
                    EXPECT_TRUE(waitFor([&] { return text(site, "ctlAddr1") == QLatin1String(row.address); }))
                        << text(site, "ctlAddr1").toStdString();
                }
                // After the pick of Avenue Store, Corner Shop typed: Method/Rate shows Corner Shop.
                QString rateFor;
                onWindow(QStringLiteral("frmMethodRate"), [&rateFor](QWidget* chooser) {
                    rateFor = text(chooser, "ctlClientName");
                    click(button(chooser, QStringLiteral("OK")));
                });
                typeInList(site, QStringLiteral("Cor"));
                click(button(site, QStringLiteral("Method, Rate, Location Code")));
                EXPECT_EQ(rateFor, "Corner Shop");
                // After the pick of Avenue Store, Bridge Depot typed: Delete takes Bridge Depot, naming it.
                pickFromList(site, QStringLiteral("Avenue Store"));
                answer(QStringLiteral("Are you sure you want to delete this Site?"), QStringLiteral("Yes"));
                typeInList(site, QStringLiteral("Bri"));
                click(button(site, QStringLiteral("Delete Site")));
                EXPECT_TRUE(boxesSeen().last().contains(QLatin1String("Bridge Depot"))) << boxesSeen().last().toStdString();
                // The same by their Alt mnemonics typed on the X server's keyboard, the focus still in the list:
                // after the pick of Avenue Store, Corner Shop typed, Alt+M shows it and Alt+D names it (No).
                auto* list = child<controls::PickCombo>(site, QStringLiteral("fpCombo1"));
                pickFromList(site, QStringLiteral("Avenue Store"));
                rateFor.clear();
                onWindow(QStringLiteral("frmMethodRate"), [&rateFor](QWidget* chooser) {
                    rateFor = text(chooser, "ctlClientName");
                    click(button(chooser, QStringLiteral("OK")));
                });
                typeInList(site, QStringLiteral("Cor"));
                ASSERT_TRUE(list->lineEdit()->hasFocus());
                altKey('m');
                EXPECT_TRUE(waitFor([&] { return !rateFor.isEmpty(); }));
                EXPECT_EQ(rateFor, "Corner Shop") << "Alt+M";
                ASSERT_TRUE(waitFor([site] { return QApplication::activeModalWidget() == site; }));
                pickFromList(site, QStringLiteral("Avenue Store"));
                answer(QStringLiteral("Are you sure you want to delete this Site?"), QStringLiteral("No"));
                typeInList(site, QStringLiteral("Cor"));
                ASSERT_TRUE(list->lineEdit()->hasFocus());
                altKey('d');
                EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }));
                EXPECT_TRUE(boxesSeen().last().contains(QLatin1String("Corner Shop"))) << "Alt+D: " << boxesSeen().last().toStdString();
                // A name that is no site's, then OK: each box carries the program's title.
                answer(QStringLiteral("Site not found!"), QStringLiteral("OK"));
                typeInList(site, QStringLiteral("Nowhere"));
                key(Qt::Key_Tab);
                EXPECT_TRUE(boxesSeen().last().startsWith(QLatin1String("VeskTaxIL\nSite not found!")))
                    << boxesSeen().last().toStdString();
                leave(site, Door::Click, button(site, QStringLiteral("Cancel / Close")));
            });
            leave(chooser, Door::Enter, button(chooser, QStringLiteral("Edit or Delete Site(s)")));
        });
        const State edited = state();
        EXPECT_EQ(siteNames(edited.sites), (QStringList{"Lakeside Stores|Avenue Store", "Lakeside Stores|Corner Shop"}));
        EXPECT_EQ(edited.sites.value(0), before.sites.value(0)) << "Avenue Store changed";
        EXPECT_TRUE(edited.sites.value(1).contains(QLatin1String("|3 ELM ST|"))) << edited.sites.value(1).toStdString();

        // A new site saved by Enter on OK; No to the next closes the window.
        throughSiteButton(w, [&](QWidget* chooser) {
            onWindow(QStringLiteral("frmSiteSetup"), [&](QWidget* site) {
                click(child(site, QStringLiteral("ctlSiteName")));
                key(Qt::Key_Home);
                type(QStringLiteral("Dune Stand"));
                click(child(site, QStringLiteral("ctlAddr1")));
                type(QStringLiteral("DUNE STAND"));
                chooseLocationWhenAsked(QStringLiteral("DANVILLE"));
                click(button(site, QStringLiteral("Method, Rate, Location Code")));
                answer(QStringLiteral("Add another?"), QStringLiteral("No"));
                leave(site, Door::Enter, button(site, QStringLiteral("OK / Save")));
            });
            leave(chooser, Door::Enter, button(chooser, QStringLiteral("Setup New Site")));
        });
        EXPECT_EQ(siteNames(state().sites), (QStringList{"Lakeside Stores|Avenue Store", "Lakeside Stores|Corner Shop",
                                                         "Lakeside Stores|Dune Stand"}));
        EXPECT_EQ(state().shown, clientSetupOpen());
        leave(w, Door::Esc);
    });
    expectClientSetupClosed(state(), "Esc");
    EXPECT_EQ(names(state().clients), QStringList{"Lakeside Stores"});
}

// A client that another program holds the database against while it is picked in client setup: the
// preparer is told it could not be read, and the window is left with no client (its fields empty, OK and
// Delete off), so that nothing of the client shown before can be saved into the picked one's row. Once
// the database is free again the pick reads the client whole.
TEST_F(ClientDoors, AClientPickThatCannotBeReadLeavesNoClientInClientSetup) {
    setUpClient(acmeNoPhone);
    setUpClient(betaUrbana);
    const State before = state();
    auto other = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(other);
    bool okAfter = true, deleteAfter = true;
    QString addrAfter, ibtAfter, addrOnceFree;
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Acme Foods"));
        ASSERT_EQ(text(w, "ctlAddr2"), "12 PARK AVE");
        other->execute("BEGIN EXCLUSIVE");
        answer(QStringLiteral("The client could not be read"), QStringLiteral("OK"));
        pickFromList(w, QStringLiteral("Beta Hardware"));
        waitFor([this] { return answersLeft() == 0; });
        okAfter = button(w, QStringLiteral("OK / Save"))->isEnabled();
        deleteAfter = button(w, QStringLiteral("Delete Client"))->isEnabled();
        addrAfter = text(w, "ctlAddr2");
        ibtAfter = child<controls::MaskEdit>(w, QStringLiteral("ctlIBTNo"))->text();
        other->execute("COMMIT");
        pickFromList(w, QStringLiteral("Beta Hardware"));
        addrOnceFree = text(w, "ctlAddr2");
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_FALSE(okAfter) << "a save could write the client shown before into the picked one's row";
    EXPECT_FALSE(deleteAfter);
    EXPECT_EQ(addrAfter, "");
    EXPECT_EQ(ibtAfter, "");
    EXPECT_EQ(addrOnceFree, "9 STATE ST");
    EXPECT_EQ(state().clients, before.clients);
    EXPECT_EQ(boxesSeen().filter(QStringLiteral("could not be read")).size(), 1) << boxesSeen().join(" | ").toStdString();
}

// Clients added on another workstation are in each client pick list when a pick begins there, without a
// restart: the main window's list, the year-to-date window's and client setup's, each dropped down with
// a click on its arrow and the new client's row clicked; then a name typed into the main window's list
// that kept the focus.
TEST_F(ClientDoors, AClientAddedOnAnotherWorkstationIsInEveryPickListAtTheNextPick) {
    setUpClient(acmeNoPhone);
    auto other = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(other);
    const auto addElsewhere = [&other](const QString& name) {
        addClient(*other, sampleClient(name, {{"FilingType", "Paper"}, {"TypeOfPmt", "Check"}, {"LocCode", "016-0001-1"},
                                              {"GenRateX", "XRDCH.X"}}));
    };

    // Back from client setup once the main window is the active one again, its pick list with the focus.
    EXPECT_TRUE(waitFor([] { return focusedControl() == QLatin1String("frmMain.fpCombo1"); })) << focusedControl().toStdString();
    addElsewhere(QStringLiteral("Zenith Books"));
    pickFromList(main, QStringLiteral("Zenith Books"));
    EXPECT_TRUE(waitFor([this] { return state().onScreen.startsWith(QStringLiteral("Zenith Books|")); }))
        << state().onScreen.toStdString() << " " << boxesSeen().join(" | ").toStdString();

    addElsewhere(QStringLiteral("Yardley Tools"));
    QString ytdPicked;
    onWindow(QStringLiteral("frmYTDSum"), [&](QWidget* w) {
        // The new client has no year-to-date rows yet: the window says so for the client picked.
        answer(QStringLiteral("There is no YTD Summary for this client."), QStringLiteral("OK"));
        pickFromList(w, QStringLiteral("Yardley Tools"));
        waitFor([this] { return answersLeft() == 0; });
        ytdPicked = child<controls::PickCombo>(w, QStringLiteral("fpCombo1"))->text();
        click(child(w, QStringLiteral("Command1")));
    });
    click(child(main, QStringLiteral("buttYTD")));
    EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmYTDSum")); }));
    EXPECT_EQ(ytdPicked, "Yardley Tools");

    addElsewhere(QStringLiteral("Xavier Cafe"));
    QString setupShown;
    inClientSetup(QStringLiteral("Edit or Delete Client(s)"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Xavier Cafe"));
        setupShown = text(w, "ctlAddr1");
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    EXPECT_EQ(setupShown, "Xavier Cafe");

    // The main window's list kept the focus since client setup closed: the first key typed into it
    // begins the pick, and the list fills in the new client's name.
    EXPECT_TRUE(waitFor([] { return focusedControl() == QLatin1String("frmMain.fpCombo1"); })) << focusedControl().toStdString();
    addElsewhere(QStringLiteral("Wilson Deli"));
    type(QStringLiteral("Wil"));
    key(Qt::Key_Tab);
    EXPECT_TRUE(waitFor([this] { return state().onScreen.startsWith(QStringLiteral("Wilson Deli|")); }))
        << state().onScreen.toStdString() << " " << boxesSeen().join(" | ").toStdString();
}

}  // namespace
}  // namespace vesk::test
