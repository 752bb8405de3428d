// The location code and rate chooser's doors, as a preparer goes through them: every way in (the
// client setup window's Method/Rate, the save of a new client without a rate, the site setup window's
// Method/Rate and its save without a location, the switch of an ST-2 client to ST-1), every way of
// choosing a location in its list (a pick from the dropped list, a typed name with Tab, a typed name
// followed at once by a click, the arrow keys in the text and in the dropped list) and every way out
// (OK clicked, Enter on the focused OK; Esc, the close box and Alt+F4, which leave the chooser where it
// is: OK is its only way out). After each row the client or site row holds one location, its rate code
// and its MED flag together, the saved return is untouched, only the windows that should be are open,
// and the focus is where the preparer left it.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "book/view/BookView.h"
#include "controls/MaskEdit.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"

namespace vesk::test {
namespace {

// How the location is chosen in the chooser's list.
enum class LocationDoor {
    DroppedList,     // the list dropped down with its arrow, the first letters typed, the row clicked
    TypedTab,        // the first letters typed into the list's text (it fills in the rest), then Tab
    TypedThenClick,  // the first letters typed, then at once a click on OK
    TypedThenOption, // the first letters typed, then at once a click on the "6.25% - All other" option
    NoSuchPlace,     // a name that is no location typed and OK clicked (refused), then the row picked
    ArrowsInText,    // the first letters typed, the arrow keys in the text, then Tab
    ArrowsInList,    // the list dropped down, the first letters typed, the arrow keys, then Enter
};
// A client's or site's location, rate code and St. Clair MED flag as the database holds them.
struct StoredRate {
    QString loc, code;
    int med = 0;
    bool operator==(const StoredRate&) const = default;
};
void PrintTo(const StoredRate& r, std::ostream* os) {
    *os << '{' << r.loc.toStdString() << ", " << r.code.toStdString() << ", MED " << r.med << '}';
}

// One row of the door table: the location's door, what is typed (or picked), the arrow keys pressed
// after it (negative: up), the way out, and what the record then holds, written from the rules of
// location codes: the location's region gives the option and the code, county 082 checks the MED box
// unless the location is one of St. Clair's non-MED places, and the method letter is the client's.
struct RateDoorRow {
    const char* typed;
    LocationDoor door;
    int arrows;
    Door out;  // OK clicked or Enter on it once tabbed to; Esc, the close box, Alt+F4 are refused, then OK
    StoredRate expected;
    // Answered No when the chooser's OK asks (the template's rate differs from the rate file's).
    bool asksToFixRate = false;
};

class RateChooserDoors : public RoadTest {
protected:
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }
    std::unique_ptr<dao::Database> database() {
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        EXPECT_TRUE(db);
        return db;
    }
    // The location, rate code and MED flag of a Client or ST2Sites row (a site's location as the site
    // setup window stores it: the code, the site code and the town).
    StoredRate rateOf(const char* table, const char* keyField, const QString& key) {
        auto db = database();
        auto rs = db->openDynaset(QStringLiteral("SELECT LocCode, GenRateX, StClairMEDFlag FROM %1 WHERE %2 = ?")
                                      .arg(QLatin1String(table), QLatin1String(keyField)),
                                  {key});
        if (rs->eof()) return {QStringLiteral("(none)"), {}, -1};
        return {rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toInt()};
    }
    StoredRate clientRate(const QString& client) { return rateOf("Client", "ClientName", client); }
    StoredRate siteRate(const QString& site) { return rateOf("ST2Sites", "SiteName", site); }
    int multiLoc(const QString& client) {
        auto db = database();
        auto rs = db->openDynaset(QStringLiteral("SELECT MultiLoc FROM Client WHERE ClientName = ?"), {client});
        return rs->eof() ? -1 : rs->value(0).toInt();
    }
    long long sitesOf(const QString& client) {
        auto db = database();
        return db->openDynaset(QStringLiteral("SELECT COUNT(*) FROM ST2Sites WHERE ClientName = ?"), {client})
            ->value(0)
            .toLongLong();
    }
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The list dropped down with its arrow, `typed` typed (the list searches and scrolls to it), and
    // the row whose column `column` reads `name` (and, when given, whose column `byColumn` reads `by`) clicked.
    static void pickFromDroppedList(controls::PickCombo* list, const QString& typed, int column, const QString& name,
                                    int byColumn = -1, const QString& by = {}) {
        ASSERT_NE(list, nullptr);
        click(list);
        ASSERT_TRUE(waitFor([list] { return list->isDroppedDown(); })) << "the list did not drop down";
        type(typed);
        QTreeView* rows = list->listView();
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->cellText(row, column) != name || (byColumn >= 0 && list->cellText(row, byColumn) != by)) continue;
            const QModelIndex index = list->listModel()->index(row, column);
            rows->scrollTo(index);
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, rows->visualRect(index).center());
            ASSERT_TRUE(waitFor([list] { return !list->isDroppedDown(); }));
            return;
        }
        FAIL() << "no row " << name.toStdString() << " in the list";
    }
    static void typeInto(controls::PickCombo* list, const QString& typed) {
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, list->lineEdit()->rect().center());
        ASSERT_TRUE(waitFor([list] { return list->lineEdit()->hasFocus(); }));
        type(typed);
    }
    static void arrows(int n) {
        for (int i = 0; i < std::abs(n); ++i) key(n > 0 ? Qt::Key_Down : Qt::Key_Up);
    }

    // Chooses the row's location through its door and leaves the chooser through the row's way out.
    // `in` names the way in for the failure messages.
    // The answer to "Fix Rate Problem?" is queued here unless the caller queued it before its own.
    void workChooser(QWidget* chooser, const RateDoorRow& row, const std::string& in, bool fixAnswerQueued = false) {
        SCOPED_TRACE(in + ", " + row.typed + ", " + doorName(row.out));
        auto* list = child<controls::PickCombo>(chooser, QStringLiteral("fpCombo1"));
        QAbstractButton* ok = button(chooser, QStringLiteral("OK"));
        if (!list || !ok) return;
        if (row.asksToFixRate && !fixAnswerQueued) answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));
        const QPointer<QWidget> guard(chooser);
        switch (row.door) {
        case LocationDoor::DroppedList:
            pickFromDroppedList(list, QString::fromLatin1(row.typed).left(4), 1, QString::fromLatin1(row.typed), 3,
                                row.expected.loc.left(10));
            // A pick leaves the focus on the method and the list's text empty.
            EXPECT_EQ(focusedControl(), "frmMethodRate.ctlRD");
            EXPECT_EQ(list->text(), "");
            break;
        case LocationDoor::TypedTab:
            typeInto(list, QString::fromLatin1(row.typed));
            key(Qt::Key_Tab);
            break;
        case LocationDoor::TypedThenClick:
            typeInto(list, QString::fromLatin1(row.typed));
            click(ok);  // the way out at once
            break;
        case LocationDoor::TypedThenOption:
            // The location is loaded before the option's click takes effect: the option has the last word.
            typeInto(list, QString::fromLatin1(row.typed));
            click(button(chooser, QStringLiteral("6.25% - All other IL counties")));
            break;
        case LocationDoor::NoSuchPlace: {
            typeInto(list, QStringLiteral("ZZ TOP"));
            answer(QStringLiteral("Location Not Found"), QStringLiteral("OK"));
            click(ok);
            QTest::qWait(200);
            EXPECT_TRUE(guard && guard->isVisible()) << "OK left the chooser with a name that is no location";
            if (!guard || !guard->isVisible()) return;
            EXPECT_EQ(focusedControl(), "frmMethodRate.fpCombo1");
            key(Qt::Key_Delete);  // the name is selected
            pickFromDroppedList(list, QString::fromLatin1(row.typed).left(4), 1, QString::fromLatin1(row.typed), 3,
                                row.expected.loc.left(10));
            break;
        }
        case LocationDoor::ArrowsInText:
            typeInto(list, QString::fromLatin1(row.typed));
            arrows(row.arrows);
            key(Qt::Key_Tab);
            break;
        case LocationDoor::ArrowsInList:
            click(list);
            ASSERT_TRUE(waitFor([list] { return list->isDroppedDown(); })) << "the list did not drop down";
            type(QString::fromLatin1(row.typed));
            arrows(row.arrows);
            key(Qt::Key_Return);
            EXPECT_EQ(focusedControl(), "frmMethodRate.ctlRD");
            break;
        }
        if (row.door == LocationDoor::TypedThenClick) return;
        // The chooser shows the location chosen, whichever door chose it.
        EXPECT_EQ(child<controls::MaskEdit>(chooser, QStringLiteral("ctlLocCode"))->text(), row.expected.loc.left(10));
        EXPECT_FALSE(list->isDroppedDown());
        leave(chooser, row.out, ok);
        if (row.out == Door::Click || row.out == Door::Enter) return;
        // The chooser has no close box: the test display's manager drops its close and Alt+F4 itself, so
        // the close another desktop's manager may send (WM_DELETE_WINDOW) is sent too.
        if (row.out == Door::CloseBox || row.out == Door::AltF4) deleteWindowMessage(chooser);
        // OK is the chooser's only way out: it stays, with the focus, and nothing is handed back.
        QTest::qWait(300);
        const bool stayed = guard && guard->isVisible();
        EXPECT_TRUE(stayed) << doorName(row.out) << " left the chooser";
        if (!stayed) return;
        EXPECT_EQ(QApplication::activeWindow(), chooser);
        EXPECT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == chooser) << focusedControl().toStdString();
        click(ok);
    }

    // Client setup opened from the main window in "Edit or Delete Client(s)" mode, the client picked.
    void inClientSetupEditing(const QString& client, std::function<void(QWidget*)> act) {
        onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Edit or Delete Client(s)"))); });
        onWindow(QStringLiteral("frmClientSetup"), [client, act](QWidget* w) {
            pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), client.left(3), 0, client);
            act(w);
            if (QPointer<QWidget> still(w); still && still->isVisible()) click(button(w, QStringLiteral("Cancel / Close")));
        });
        click(child(main, QStringLiteral("buttClientSetup")));
        EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    }
    // From the client setup window, the ST-2 client's site setup window in `mode` ("Setup New Site" or
    // "Edit or Delete Site(s)").
    void inSiteSetup(QWidget* clientSetup, const QString& mode, std::function<void(QWidget*)> act) {
        onWindow(QStringLiteral("frmSiteNewOrEdit"), [mode](QWidget* w) { click(button(w, mode)); });
        onWindow(QStringLiteral("frmSiteSetup"), [act](QWidget* w) {
            act(w);
            if (QPointer<QWidget> still(w); still && still->isVisible()) click(button(w, QStringLiteral("Cancel / Close")));
        });
        click(button(clientSetup, QStringLiteral("ST-2 Sites Setup/Edit")));
    }

    // Client setup's "Setup New Client(s)": the name and IBT number typed; then, with `throughMethodRate`,
    // Method/Rate clicked; `inChooser` done in the chooser that opens (the save opens it while no rate is
    // set); `answersBeforeSave` (answered No) and "Add another?" (No) queued as the save clicked asks them.
    void setUpClientThroughChooser(const QString& name, const QString& ibt, bool throughMethodRate,
                                   std::function<void(QWidget*)> inChooser, const QStringList& answersBeforeSave = {}) {
        onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Client(s)"))); });
        onWindow(QStringLiteral("frmClientSetup"), [=, this](QWidget* w) {
            click(child(w, QStringLiteral("ctlClientName")));
            type(name);
            click(child(w, QStringLiteral("ctlIBTNo")));
            type(ibt);
            onWindow(QStringLiteral("frmMethodRate"), inChooser);
            if (throughMethodRate) click(button(w, QStringLiteral("Method, Rate, Location Code")));
            for (const QString& box : answersBeforeSave) answer(box, QStringLiteral("No"));
            answer(QStringLiteral("Add another?"), QStringLiteral("No"));
            click(button(w, QStringLiteral("OK / Save")));
        });
        click(child(main, QStringLiteral("buttClientSetup")));
        EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    }

    // An ST-2 client with two sites.
    const NewClient lake{.name = QStringLiteral("Lakeside Stores"),
                         .ibt = QStringLiteral("55556666"),
                         .address = {QStringLiteral("LAKESIDE STORES INC"), QStringLiteral("1 LAKE ST"),
                                     QStringLiteral("CHICAGO IL 60601")},
                         .sites = {{QStringLiteral("Avenue Store"), {QStringLiteral("AVENUE STORE")}, QStringLiteral("CHICAGO")},
                                   {QStringLiteral("Bridge Depot"), {QStringLiteral("BRIDGE DEPOT")}, QStringLiteral("TAMMS")}}};
};

// Locations of the rate file used below (code, county, region by the rules of location codes).
const StoredRate kRateAlsip{QStringLiteral("016-0031-1"), QStringLiteral("XRDC.X"), 0};         // Cook, not Chicago: C
const StoredRate kRateAbingdon{QStringLiteral("048-0002-8"), QStringLiteral("XRDO.X"), 0};      // Knox: other
const StoredRate kRateFreeburg{QStringLiteral("082-0007-6"), QStringLiteral("XRDR.X"), 1};      // St. Clair, MED
const StoredRate kRateAlorton{QStringLiteral("082-0052-1"), QStringLiteral("XRDR.X"), 0};       // St. Clair, not MED
const StoredRate kRateAlexisWarren{QStringLiteral("094-0002-8"), QStringLiteral("XRDO.X"), 0};  // the second ALEXIS
const StoredRate kRateAlexanderCounty{QStringLiteral("002-5000-1"), QStringLiteral("XRDO.X"), 0};
const StoredRate kRateChicago{QStringLiteral("016-0001-1"), QStringLiteral("XRDCH.X"), 0};      // Chicago: CH
const StoredRate kRateAlbion{QStringLiteral("024-0001-4"), QStringLiteral("XRDO.X"), 0};        // Edwards: other
const StoredRate kRateTamms{QStringLiteral("002-0008-5"), QStringLiteral("XRDO.X"), 0};         // Alexander: other

StoredRate rateDoorsSite(StoredRate r, const char* town) {
    r.loc += QStringLiteral(" 001 ") + QLatin1String(town);
    return r;
}

TEST_F(RateChooserDoors, EveryWayInAndOutKeepsTheLocationItsRateCodeAndMEDFlagTogether) {
    setUpClient(acme);
    setUpClient(lake);
    ASSERT_EQ(clientRate(acme.name), kRateChicago);
    ASSERT_EQ(siteRate(QStringLiteral("Avenue Store")), rateDoorsSite(kRateChicago, "CHICAGO"));
    // Acme's saved return: client setup never writes it.
    pickClient(QStringLiteral("Acm"));
    enterInCell(child(main, QStringLiteral("F1Book1")), TotReceipts, QStringLiteral("5000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    const QString savedReturn = dataFolder() + QStringLiteral("Acme Foods.CU");
    const QByteArray savedBytes = bytesOf(savedReturn);
    ASSERT_FALSE(savedBytes.isEmpty());

    // ---- Client setup's Method/Rate, the client picked for editing.
    const RateDoorRow clientRows[] = {
        {"ALSIP", LocationDoor::DroppedList, 0, Door::Click, kRateAlsip},
        {"ABING", LocationDoor::TypedTab, 0, Door::Enter, kRateAbingdon},
        {"ALEXIS", LocationDoor::ArrowsInText, 1, Door::Esc, kRateAlexisWarren},
        {"ALEXIS", LocationDoor::ArrowsInList, -1, Door::CloseBox, kRateAlexanderCounty},
        {"CHICAGO", LocationDoor::DroppedList, 0, Door::AltF4, kRateChicago},
        {"ALSI", LocationDoor::TypedThenOption, 0, Door::Enter, {kRateAlsip.loc, QStringLiteral("XRDO.X"), 0}, true},
        {"ABINGDON", LocationDoor::NoSuchPlace, 0, Door::Click, kRateAbingdon},
        // Last: a location outside St. Clair county leaves the MED box as it was. The template's rate
        // with the MED tax differs from the rate file's, and OK says so.
        {"FREEB", LocationDoor::TypedThenClick, 0, Door::Click, kRateFreeburg, true},
    };
    for (const RateDoorRow& row : clientRows) {
        SCOPED_TRACE(std::string("client setup's Method/Rate: ") + row.typed + ", " + doorName(row.out));
        QString focusAfter;
        inClientSetupEditing(acme.name, [&](QWidget* w) {
            const StoredRate before = clientRate(acme.name);
            onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) { workChooser(chooser, row, "client Method/Rate"); });
            click(button(w, QStringLiteral("Method, Rate, Location Code")));
            waitFor([w] { return w->isActiveWindow(); }, 5000);
            focusAfter = focusedControl();
            // Nothing is stored until the client is saved; the save stores what the chooser handed back.
            EXPECT_EQ(clientRate(acme.name), before);
            click(button(w, QStringLiteral("OK / Save")));
            EXPECT_EQ(shownWindows(), (QStringList{"frmClientSetup", "frmMain"}));
        });
        EXPECT_EQ(focusAfter, "frmClientSetup.ctlMethodRate");
        EXPECT_EQ(clientRate(acme.name), row.expected);
        EXPECT_EQ(bytesOf(savedReturn), savedBytes);
        EXPECT_EQ(shownWindows(), QStringList{"frmMain"});
        EXPECT_TRUE(waitFor([this] { return QApplication::activeWindow() == main; }, 5000));
    }

    // ---- The site setup window's Method/Rate, a site picked for editing; then a new site's save
    // without a location, which opens the chooser.
    const RateDoorRow siteRows[] = {
        {"FREEBURG", LocationDoor::DroppedList, 0, Door::Esc, rateDoorsSite(kRateFreeburg, "FREEBURG"), true},
        {"ALORT", LocationDoor::TypedTab, 0, Door::AltF4, rateDoorsSite(kRateAlorton, "ALORTON"), true},
        {"ALBIO", LocationDoor::TypedThenClick, 0, Door::Click, rateDoorsSite(kRateAlbion, "ALBION")},
        {"ALEXIS", LocationDoor::ArrowsInList, 1, Door::CloseBox, rateDoorsSite(kRateAlexisWarren, "ALEXIS")},
    };
    for (const RateDoorRow& row : siteRows) {
        SCOPED_TRACE(std::string("site setup's Method/Rate: ") + row.typed + ", " + doorName(row.out));
        QString focusAfter;
        inClientSetupEditing(lake.name, [&](QWidget* clientSetup) {
            inSiteSetup(clientSetup, QStringLiteral("Edit or Delete Site(s)"), [&](QWidget* w) {
                pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), QStringLiteral("Ave"), 0,
                                    QStringLiteral("Avenue Store"));
                onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) { workChooser(chooser, row, "site Method/Rate"); });
                click(button(w, QStringLiteral("Method, Rate, Location Code")));
                waitFor([w] { return w->isActiveWindow(); }, 5000);
                focusAfter = focusedControl();
                click(button(w, QStringLiteral("OK / Save")));
            });
        });
        EXPECT_EQ(focusAfter, "frmSiteSetup.ctlMethodRate");
        EXPECT_EQ(siteRate(QStringLiteral("Avenue Store")), row.expected);
        EXPECT_EQ(siteRate(QStringLiteral("Bridge Depot")), rateDoorsSite(kRateTamms, "TAMMS"));
        EXPECT_EQ(shownWindows(), QStringList{"frmMain"});
    }
    {
        const RateDoorRow row{"ABING", LocationDoor::ArrowsInText, 0, Door::Enter, rateDoorsSite(kRateAbingdon, "ABINGDON")};
        SCOPED_TRACE("a new site saved without a location");
        inClientSetupEditing(lake.name, [&](QWidget* clientSetup) {
            inSiteSetup(clientSetup, QStringLiteral("Setup New Site"), [&](QWidget* w) {
                click(child(w, QStringLiteral("ctlSiteName")));
                type(QStringLiteral("Corner Kiosk"));
                onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
                    click(button(chooser, QStringLiteral("Receipts and known Deductions")));
                    workChooser(chooser, row, "site save");
                });
                click(button(w, QStringLiteral("OK / Save")));  // no location yet: the chooser opens, nothing is saved
                EXPECT_EQ(siteRate(QStringLiteral("Corner Kiosk")).loc, "(none)");
                EXPECT_EQ(child<controls::MaskEdit>(w, QStringLiteral("ctlSiteCode"))->text(), "001");
                answer(QStringLiteral("Add another?"), QStringLiteral("No"));
                click(button(w, QStringLiteral("OK / Save")));
            });
        });
        EXPECT_EQ(siteRate(QStringLiteral("Corner Kiosk")), row.expected);
    }

    // ---- A new client saved without a rate: the save opens the chooser.
    {
        const RateDoorRow row{"ALORTON", LocationDoor::DroppedList, 0, Door::Esc, kRateAlorton, true};
        SCOPED_TRACE("a new client's save");
        setUpClientThroughChooser(QStringLiteral("Belle Diner"), QStringLiteral("22223333"), false, [&](QWidget* chooser) {
            click(button(chooser, QStringLiteral("Receipts and known Deductions")));
            workChooser(chooser, row, "new client's save", true);
        }, {QStringLiteral("Fix Rate Problem?")});
        EXPECT_EQ(clientRate(QStringLiteral("Belle Diner")), row.expected);
        EXPECT_EQ(shownWindows(), QStringList{"frmMain"});
    }
    EXPECT_EQ(answersLeft(), 0);
}

// An ST-2 client switched to ST-1 is asked for its location (the chooser still held the single-site
// client shown before it); a site added to an existing ST-2 client, and a client set up after one was
// picked, take the chooser's basic-rate options.
TEST_F(RateChooserDoors, TheSwitchToST1AsksForTheLocationAndTheRateOptionsWorkAfterAnST2Pick) {
    const NewClient belle{.name = QStringLiteral("Belle Diner"),
                          .ibt = QStringLiteral("22223333"),
                          .address = {QStringLiteral("BELLE DINER"), QStringLiteral("7 MAIN ST"), QStringLiteral("FREEBURG IL 62243")},
                          .location = QStringLiteral("FREEBURG")};
    NewClient hill = lake;
    hill.name = QStringLiteral("Hillside Shops");
    hill.ibt = QStringLiteral("77778888");
    hill.sites = {{QStringLiteral("Hill North"), {QStringLiteral("HILL NORTH")}, QStringLiteral("ABINGDON")},
                  {QStringLiteral("Hill South"), {QStringLiteral("HILL SOUTH")}, QStringLiteral("ALBION")}};
    answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));  // St. Clair's MED tax is not in the rate file's rate
    setUpClient(belle);
    setUpClient(lake);
    setUpClient(hill);
    ASSERT_EQ(clientRate(belle.name), kRateFreeburg);
    // A multi-site client's own location fields are never written by its saves.
    const StoredRate lakeBefore = clientRate(lake.name);

    const StoredRate dockKiosk = rateDoorsSite(StoredRate{kRateAlsip.loc, QStringLiteral("XRDO.X"), 0}, "ALSIP");
    bool chooserWasEmpty = false;
    inClientSetupEditing(belle.name, [&](QWidget* w) {
        // Belle (single-site) is shown, then Hillside (ST-2) picked and switched to ST-1.
        pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), QStringLiteral("Hil"), 0, hill.name);
        answer(QStringLiteral("Changing Return Type"), QStringLiteral("Yes"));
        onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
            chooserWasEmpty = child<controls::MaskEdit>(chooser, QStringLiteral("ctlLocCode"))->text().isEmpty() &&
                              !child<QAbstractButton>(chooser, QStringLiteral("ctlStClairMED"))->isChecked() &&
                              !child<QAbstractButton>(chooser, QStringLiteral("ctlRD"))->isChecked();
            // The chooser starts as a fresh one: no method either, as the client had none of its own.
            click(button(chooser, QStringLiteral("Receipts and known Deductions")));
            workChooser(chooser, {"ALSIP", LocationDoor::DroppedList, 0, Door::Click, kRateAlsip}, "the switch to ST-1");
        });
        click(button(w, QStringLiteral("ST-1")));
        EXPECT_EQ(multiLoc(hill.name), 0);
        EXPECT_EQ(clientRate(hill.name), kRateAlsip);
        EXPECT_EQ(sitesOf(hill.name), 0);
        EXPECT_EQ(clientRate(belle.name), kRateFreeburg);

        // Lakeside (ST-2) picked, and a site added to it: the basic-rate option clicked after the
        // location's pick gives its code and rate, and OK asks about the rate that no longer matches.
        pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), QStringLiteral("Lak"), 0, lake.name);
        inSiteSetup(w, QStringLiteral("Setup New Site"), [&](QWidget* site) {
            click(child(site, QStringLiteral("ctlSiteName")));
            type(QStringLiteral("Dock Kiosk"));
            onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
                click(button(chooser, QStringLiteral("Receipts and known Deductions")));
                pickFromDroppedList(child<controls::PickCombo>(chooser, QStringLiteral("fpCombo1")), QStringLiteral("ALSI"), 1,
                                    QStringLiteral("ALSIP"));
                const double cookRate = child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble();
                click(button(chooser, QStringLiteral("6.25% - All other IL counties")));
                EXPECT_NE(child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble(), cookRate);
                answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));
                click(button(chooser, QStringLiteral("OK")));
            });
            click(button(site, QStringLiteral("Method, Rate, Location Code")));
            answer(QStringLiteral("Add another?"), QStringLiteral("No"));
            click(button(site, QStringLiteral("OK / Save")));
        });
    });
    EXPECT_TRUE(chooserWasEmpty) << "the switch showed the location of the client viewed before";
    EXPECT_EQ(siteRate(QStringLiteral("Dock Kiosk")), dockKiosk);
    EXPECT_EQ(clientRate(lake.name), lakeBefore);

    // Lakeside picked and client setup closed: the next new client's options work too.
    inClientSetupEditing(lake.name, [](QWidget*) {});
    setUpClientThroughChooser(QStringLiteral("Cook Corner"), QStringLiteral("44445555"), true, [this](QWidget* chooser) {
        click(button(chooser, QStringLiteral("Receipts and known Deductions")));
        pickFromDroppedList(child<controls::PickCombo>(chooser, QStringLiteral("fpCombo1")), QStringLiteral("ALSI"), 1,
                            QStringLiteral("ALSIP"));
        click(button(chooser, QStringLiteral("6.25% - All other IL counties")));
        answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));
        click(button(chooser, QStringLiteral("OK")));
    });
    EXPECT_EQ(clientRate(QStringLiteral("Cook Corner")), (StoredRate{kRateAlsip.loc, QStringLiteral("XRDO.X"), 0}));
    EXPECT_EQ(answersLeft(), 0);
}

// A location code typed into a location code box (the chooser's, the site setup window's) is looked up as a
// pick is: the client or site is stored with the rate code and MED flag of that location, never with those of the
// location picked before (a Chicago client at a suburb's or St. Clair's rate, or treated as tax-collected); a code the
// state's file does not hold is refused by name and nothing is stored, by a click on OK and by its Alt mnemonic.
TEST_F(RateChooserDoors, ATypedLocationCodeIsStoredWithItsOwnRateCodeAndMEDFlag) {
    setUpClient(lake);
    const auto retypeCode = [](QWidget* box, const QString& digits) {
        click(box);
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        type(digits);
    };
    // A new client: a place of another county picked first, then Chicago's code typed over it; a code that is no
    // location first refused.
    double shownRate = -1;
    QString refusedFocus;
    setUpClientThroughChooser(QStringLiteral("Loop Deli"), QStringLiteral("61616161"), true, [&](QWidget* chooser) {
        click(button(chooser, QStringLiteral("Receipts and known Deductions")));
        pickFromDroppedList(child<controls::PickCombo>(chooser, QStringLiteral("fpCombo1")), QStringLiteral("ABIN"), 1,
                            QStringLiteral("ABINGDON"));
        auto* code = child<controls::MaskEdit>(chooser, QStringLiteral("ctlLocCode"));
        retypeCode(code, QStringLiteral("99999999"));
        answer(QStringLiteral("999-9999-9 is not in the state's rate file"), QStringLiteral("OK"));
        click(button(chooser, QStringLiteral("OK")));
        ASSERT_TRUE(waitFor([chooser] { return chooser->isActiveWindow(); }, 5000));
        refusedFocus = focusedControl();
        EXPECT_TRUE(chooser->isVisible()) << "a code that is no location closed the chooser";
        retypeCode(code, QStringLiteral("01600011"));
        key(Qt::Key_Tab);  // leaving the box looks the code up
        ASSERT_TRUE(waitFor([chooser] { return child<QLineEdit>(chooser, QStringLiteral("ctlTownName"))->text() == "CHICAGO"; }));
        shownRate = child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble();
        EXPECT_FALSE(child<QAbstractButton>(chooser, QStringLiteral("ctlStClairMED"))->isChecked());
        click(button(chooser, QStringLiteral("OK")));
    });
    EXPECT_EQ(refusedFocus, "frmMethodRate.ctlLocCode");
    EXPECT_DOUBLE_EQ(shownRate, 10.25);
    EXPECT_EQ(clientRate(QStringLiteral("Loop Deli")), kRateChicago);

    // The same client edited: Freeburg's code typed (no pick at all) and OK clicked at once.
    inClientSetupEditing(QStringLiteral("Loop Deli"), [&](QWidget* w) {
        onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
            retypeCode(child(chooser, QStringLiteral("ctlLocCode")), QStringLiteral("08200076"));
            answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));  // St. Clair's MED tax is not in the file's rate
            click(button(chooser, QStringLiteral("OK")));
        });
        click(button(w, QStringLiteral("Method, Rate, Location Code")));
        waitFor([w] { return w->isActiveWindow(); }, 5000);
        click(button(w, QStringLiteral("OK / Save")));
    });
    EXPECT_EQ(clientRate(QStringLiteral("Loop Deli")), kRateFreeburg);

    // The site setup window's own box: Chicago's site gets Freeburg's code typed, then a code that is no location.
    inClientSetupEditing(lake.name, [&](QWidget* clientSetup) {
        inSiteSetup(clientSetup, QStringLiteral("Edit or Delete Site(s)"), [&](QWidget* w) {
            pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), QStringLiteral("Ave"), 0,
                                QStringLiteral("Avenue Store"));
            auto* code = child<controls::MaskEdit>(w, QStringLiteral("ctlLocCode"));
            retypeCode(code, QStringLiteral("99999999"));
            answer(QStringLiteral("999-9999-9 is not in the state's rate file"), QStringLiteral("OK"));
            click(button(w, QStringLiteral("OK / Save")));
            waitFor([w] { return w->isActiveWindow(); }, 5000);
            EXPECT_EQ(focusedControl(), "frmSiteSetup.ctlLocCode");
            EXPECT_EQ(siteRate(QStringLiteral("Avenue Store")), rateDoorsSite(kRateChicago, "CHICAGO"));
            // The same by OK's Alt mnemonic typed on the X server's keyboard, the focus still in the box.
            answer(QStringLiteral("999-9999-9 is not in the state's rate file"), QStringLiteral("OK"));
            altKey('o');
            EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; })) << "Alt+O";
            waitFor([w] { return w->isActiveWindow(); }, 5000);
            EXPECT_EQ(focusedControl(), "frmSiteSetup.ctlLocCode") << "Alt+O";
            EXPECT_EQ(siteRate(QStringLiteral("Avenue Store")), rateDoorsSite(kRateChicago, "CHICAGO")) << "Alt+O";
            retypeCode(code, QStringLiteral("08200076"));
            click(button(w, QStringLiteral("OK / Save")));
        });
    });
    EXPECT_EQ(siteRate(QStringLiteral("Avenue Store")), rateDoorsSite(kRateFreeburg, "FREEBURG"));
    EXPECT_EQ(siteRate(QStringLiteral("Bridge Depot")), rateDoorsSite(kRateTamms, "TAMMS"));
    EXPECT_EQ(answersLeft(), 0);
}

// Each opening of the chooser starts from the record it shows: a MED site of Belleville shows its MED rate after a
// St. Clair MED client was shown (the site chooser reads the template afresh), and after "Add another? Yes" the
// chooser opens empty, in its location list, with nothing of the client just saved.
TEST_F(RateChooserDoors, EachOpeningStartsFromTheRecordItShows) {
    const NewClient belle{.name = QStringLiteral("Belle Diner"),
                          .ibt = QStringLiteral("22223333"),
                          .address = {QStringLiteral("BELLE DINER"), QStringLiteral("7 MAIN ST"), QStringLiteral("FREEBURG IL 62243")},
                          .location = QStringLiteral("FREEBURG")};
    answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));  // St. Clair's MED tax is not in the file's rate
    setUpClient(belle);
    setUpClient(lake);
    // A Belleville site in the MED district: the location picked, then the MED box checked.
    const StoredRate belleSite{QStringLiteral("082-0001-7 001 BELLEVILLE"), QStringLiteral("XRDR.X"), 1};
    double rateWhenSet = -1;
    inClientSetupEditing(lake.name, [&](QWidget* clientSetup) {
        inSiteSetup(clientSetup, QStringLiteral("Setup New Site"), [&](QWidget* site) {
            click(child(site, QStringLiteral("ctlSiteName")));
            type(QStringLiteral("Belle Site"));
            onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
                click(button(chooser, QStringLiteral("Receipts and known Deductions")));
                pickFromDroppedList(child<controls::PickCombo>(chooser, QStringLiteral("fpCombo1")), QStringLiteral("BELLEV"), 1,
                                    QStringLiteral("BELLEVILLE"), 3, QStringLiteral("082-0001-7"));
                click(child(chooser, QStringLiteral("ctlStClairMED")));
                rateWhenSet = child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble();
                click(button(chooser, QStringLiteral("OK")));
            });
            click(button(site, QStringLiteral("Method, Rate, Location Code")));
            answer(QStringLiteral("Add another?"), QStringLiteral("No"));
            click(button(site, QStringLiteral("OK / Save")));
        });
    });
    ASSERT_EQ(siteRate(QStringLiteral("Belle Site")), belleSite);
    EXPECT_DOUBLE_EQ(rateWhenSet, 7.35);

    // Belle Diner (MED) shown, then Lakeside's Belleville site: the chooser shows the site's MED rate, and its OK
    // asks nothing (the state's file has no rate of its own for Belleville).
    double rateShown = -1;
    inClientSetupEditing(belle.name, [&](QWidget* w) {
        pickFromDroppedList(child<controls::PickCombo>(w, QStringLiteral("fpCombo1")), QStringLiteral("Lak"), 0, lake.name);
        inSiteSetup(w, QStringLiteral("Edit or Delete Site(s)"), [&](QWidget* site) {
            pickFromDroppedList(child<controls::PickCombo>(site, QStringLiteral("fpCombo1")), QStringLiteral("Bel"), 0,
                                QStringLiteral("Belle Site"));
            onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
                rateShown = child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble();
                click(button(chooser, QStringLiteral("OK")));
            });
            click(button(site, QStringLiteral("Method, Rate, Location Code")));
            waitFor([site] { return site->isActiveWindow(); }, 5000);
            click(button(site, QStringLiteral("OK / Save")));
        });
    });
    EXPECT_DOUBLE_EQ(rateShown, 7.35);
    EXPECT_EQ(siteRate(QStringLiteral("Belle Site")), belleSite);

    // A new client saved with Freeburg, "Add another? Yes", and the next one saved: the chooser the save opens
    // shows nothing of Freeburg and has the focus in its list.
    struct Seen {
        QString loc, idorRate, focus;
        double total = -1;
        bool med = true, anyOption = true;
    } seen;
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Client(s)"))); });
    onWindow(QStringLiteral("frmClientSetup"), [&](QWidget* w) {
        const auto nameAndIbt = [w](const QString& name, const QString& ibt) {
            click(child(w, QStringLiteral("ctlClientName")));
            type(name);
            click(child(w, QStringLiteral("ctlIBTNo")));
            type(ibt);
        };
        nameAndIbt(QStringLiteral("First Stop"), QStringLiteral("80808080"));
        onWindow(QStringLiteral("frmMethodRate"), [this](QWidget* chooser) {
            click(button(chooser, QStringLiteral("Receipts and known Deductions")));
            workChooser(chooser, {"FREEBURG", LocationDoor::DroppedList, 0, Door::Click, kRateFreeburg, true}, "first client", true);
        });
        answer(QStringLiteral("Fix Rate Problem?"), QStringLiteral("No"));  // asked in the chooser the save opens
        answer(QStringLiteral("Add another?"), QStringLiteral("Yes"));
        click(button(w, QStringLiteral("OK / Save")));
        nameAndIbt(QStringLiteral("Second Stop"), QStringLiteral("90909090"));
        onWindow(QStringLiteral("frmMethodRate"), [&](QWidget* chooser) {
            seen.loc = child<controls::MaskEdit>(chooser, QStringLiteral("ctlLocCode"))->text();
            seen.idorRate = child<QLineEdit>(chooser, QStringLiteral("ctlGenRateIDORFile"))->text();
            seen.total = child<QLineEdit>(chooser, QStringLiteral("ctlTotalRate"))->text().toDouble();
            seen.med = child<QAbstractButton>(chooser, QStringLiteral("ctlStClairMED"))->isChecked();
            seen.anyOption = false;
            for (const char* option : {"ctlCook", "ctlCookWater", "ctlRTA", "ctlWaterDist", "ctlOther"})
                seen.anyOption = seen.anyOption || child<QAbstractButton>(chooser, QLatin1String(option))->isChecked();
            seen.focus = focusedControl();
            click(button(chooser, QStringLiteral("Receipts and known Deductions")));
            workChooser(chooser, {"ALSIP", LocationDoor::DroppedList, 0, Door::Click, kRateAlsip}, "the next client");
        });
        answer(QStringLiteral("Add another?"), QStringLiteral("No"));
        click(button(w, QStringLiteral("OK / Save")));
    });
    click(child(main, QStringLiteral("buttClientSetup")));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(seen.loc, "");
    EXPECT_EQ(seen.idorRate, "") << "the rate of the client saved before";
    EXPECT_EQ(seen.total, 0);
    EXPECT_FALSE(seen.med);
    EXPECT_FALSE(seen.anyOption);
    EXPECT_EQ(seen.focus, "frmMethodRate.fpCombo1");
    EXPECT_EQ(clientRate(QStringLiteral("First Stop")), kRateFreeburg);
    EXPECT_EQ(clientRate(QStringLiteral("Second Stop")), kRateAlsip);
    EXPECT_EQ(answersLeft(), 0);
}

// A phone number typed in part is refused when the client is saved, with the focus back in the phone
// box and nothing stored; a whole one is stored and printed as the ST-1's telephone.
TEST_F(RateChooserDoors, APhoneTypedInPartIsRefusedAndAWholeOneIsStoredAndPrinted) {
    enterEFileSettings();  // PDF printing
    const QString name = QStringLiteral("Dial Tone Cafe");
    QString focusAfterRefusal, phoneAfterRefusal;
    bool stored = true;
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Setup New Client(s)"))); });
    onWindow(QStringLiteral("frmClientSetup"), [&](QWidget* w) {
        const QPair<const char*, QString> fields[] = {
            {"ctlClientName", name}, {"ctlIBTNo", QStringLiteral("31313131")}, {"ctlClientPhone", QStringLiteral("12abc")},
            {"ctlAddr1", QStringLiteral("DIAL TONE CAFE")}, {"ctlAddr2", QStringLiteral("4 OAK ST")},
            {"ctlAddr3", QStringLiteral("CHICAGO IL 60605")}};
        for (const auto& [box, text] : fields) {
            click(child(w, QLatin1String(box)));
            key(Qt::Key_Home);
            type(text);
        }
        answer(QStringLiteral("Phone Number Not Complete"), QStringLiteral("OK"));
        click(button(w, QStringLiteral("OK / Save")));
        waitFor([w] { return w->isActiveWindow(); }, 5000);
        focusAfterRefusal = focusedControl();
        phoneAfterRefusal = child<controls::MaskEdit>(w, QStringLiteral("ctlClientPhone"))->text();
        stored = clientRate(name).loc != QLatin1String("(none)");

        click(child(w, QStringLiteral("ctlClientPhone")));
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        type(QStringLiteral("2175550142"));
        onWindow(QStringLiteral("frmMethodRate"), [this](QWidget* chooser) {
            click(button(chooser, QStringLiteral("Receipts and known Deductions")));
            workChooser(chooser, {"CHICAGO", LocationDoor::DroppedList, 0, Door::Click, kRateChicago}, "the save");
        });
        answer(QStringLiteral("Add another?"), QStringLiteral("No"));
        click(button(w, QStringLiteral("OK / Save")));
    });
    click(child(main, QStringLiteral("buttClientSetup")));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_FALSE(stored) << "a phone typed in part was saved";
    EXPECT_EQ(phoneAfterRefusal, "(12");
    EXPECT_EQ(focusAfterRefusal, "frmClientSetup.ctlClientPhone");
    EXPECT_TRUE(boxesSeen().filter(QStringLiteral("Phone Number Not Complete")).value(0).contains(QStringLiteral("10 digits")))
        << boxesSeen().join(" | ").toStdString();
    {
        auto db = database();
        auto rs = db->openDynaset(QStringLiteral("SELECT ClientPhone FROM Client WHERE ClientName = ?"), {name});
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toString(), "(217)555-0142");
    }
    EXPECT_EQ(clientRate(name), kRateChicago);

    // The printed ST-1 carries the telephone on its signature line, from column 55.
    pickClient(QStringLiteral("Dial"));
    enterInCell(child(main, QStringLiteral("F1Book1")), TotReceipts, QStringLiteral("1000"));
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return !documentsShown().isEmpty(); })) << boxesSeen().join(" | ").toStdString();
    QFile page(programFile(QStringLiteral("ST1Front.LDT")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = page.readAll().split('\n');
    EXPECT_EQ(lines.value(44).mid(54, 13), "(217)555-0142") << lines.value(44).toStdString();
}

}  // namespace
}  // namespace vesk::test
