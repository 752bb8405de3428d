// The bench of the schedule tests: a copy of the staged empty client database opened as the start-up
// opens it, the program's open returns (the main window's, the ST-2 site's and home return) read from
// the staged return template, a client or a site made current, and recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QVariantMap>

#include "book/Workbook.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "schedules/ScheduleFrame.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "support/ClientDatabase.h"
#include "support/StagedFiles.h"
#include "worksheet/OpenReturn.h"

namespace vesk::test {

// Opens a database copy and several returns for each test, points the program's global handles and
// window hooks at them, and undoes this afterwards. A test calls loadClient or loadSite to insert
// rows, make one current and set the single-site or multi-site mode. It then runs schedule code,
// which finds its record and workbook through that shared state, and reads results back with
// separate queries. The pick list does nothing and the main view little more, enough for code that
// expects a main window.
class BenchPickList : public ClientPickList {
public:
    void resetForClients() override {}
    void addClientRows(const QStringList&) override {}
    void replaceClientRow(const QString&, const QString&) override {}
    QString text() const override { return {}; }
    void setText(const QString&) override {}
};

// Keeps a reference to the workbook, not a copy, so the return must outlive the view. Calls to
// focus the workbook are counted; the other window actions do nothing.
class BenchMainView : public MainView {
public:
    explicit BenchMainView(book::Workbook& shown) : book(shown) {}
    ClientPickList& pickList() override { return list; }
    QObject* window() override { return &owner; }
    void focusWorkbook() override { ++workbookFocus; }
    void focusPickList() override {}
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}
    book::Workbook& book;  // the main window's return it shows
    BenchPickList list;
    QObject owner;
    int workbookFocus = 0;
};

class ScheduleBench : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp early. The test body is then skipped but TearDown still runs,
    // so TearDown must work with handles that were not opened yet.
    void SetUp() override {
        gbl().gblDataPath = folder.path() + "/";
        const QString db = folder.file("vesk_il.cdb");
        ASSERT_TRUE(test::copyEmptyClientDatabase(db));
        OpenDatabaseHandles& h = databases();
        h.dbClients = dao::Database::open(db);
        h.rsClient = h.dbClients->openTable("Client");
        // The seek calls that look up a client by name need an index chosen first.
        h.rsClient->setIndex("PrimaryKey");
        h.rsST2Sites = h.dbClients->openTable("ST2Sites");
        const QString prog = test::stagedFile("Prog.vts");
        ASSERT_TRUE(main.book.read(prog));
        ASSERT_TRUE(site.read(prog));
        ASSERT_TRUE(home.read(prog));
        setMainView(&main);
        // The callback captures this fixture, so it must not stay registered after the test ends.
        schedules::setShowMainWindow([this] { ++mainShown; });
        setWindowHost(&host);
    }
    // The hooks are cleared first because they point into the fixture, which is about to be
    // destroyed. The recordsets are then released before the database they were opened from.
    void TearDown() override {
        setWindowHost(nullptr);
        schedules::setShowMainWindow(nullptr);
        setMainView(nullptr);
        CloseClientSites();
        OpenDatabaseHandles& h = databases();
        h.rsST2Sites.reset();
        h.rsClient.reset();
        h.dbClients.reset();
    }

    dao::Database& db() { return *databases().dbClients; }

    // Adds a single-site client with `fields` and makes it the loaded client (rsClient on its row).
    void loadClient(const QString& name, const QVariantMap& fields = {}) {
        insert("Client", name, fields, {{"ClientName", name}, {"MultiLoc", 0}});
        gbl().gblMultiLocFlag = 0;
        gbl().gblClientName = name;
        databases().rsClient->seek("=", name);
        // ASSERT returns from this helper alone; a test that calls it carries on after the failure
        // is recorded.
        ASSERT_FALSE(databases().rsClient->noMatch());
    }
    // Adds a multi-site client with one site `site` (site fields `fields`) and loads that site.
    void loadSite(const QString& client, const QString& siteName, const QVariantMap& fields = {}) {
        insert("Client", client, {}, {{"ClientName", client}, {"MultiLoc", 1}});
        insert("ST2Sites", siteName, fields, {{"SiteName", siteName}, {"ClientName", client}});
        gbl().gblClientName = client;
        databases().rsClient->seek("=", client);
        OpenClientSites(&db());
        // Both rows were inserted before the sites were opened, so the search can find the new
        // one.
        rsClientSites()->findFirst("SiteName", siteName);
        ASSERT_TRUE(rsClientSites()->hasCurrent());
        // The global mode for a loaded site is 2, while the client's own MultiLoc field holds 1.
        gbl().gblMultiLocFlag = 2;
    }
    // Queries the table afresh, so the position of rsClient is neither used nor moved. A missing
    // row gives an empty QVariant, so a null result alone does not prove that the client exists.
    QVariant clientField(const QString& client, const QString& field) {
        auto rs = db().openDynaset("SELECT * FROM Client WHERE ClientName = ?", {client});
        return rs->eof() ? QVariant() : rs->value(field);
    }
    QVariant siteField(const QString& siteName, const QString& field) {
        auto rs = db().openDynaset("SELECT * FROM ST2Sites WHERE SiteName = ?", {siteName});
        return rs->eof() ? QVariant() : rs->value(field);
    }
    static double num(const book::Workbook& b, const char* a1) { return b.number(QString::fromLatin1(a1)); }
    static QString entry(const book::Workbook& b, Cell c) { return b.entry(c.row, c.col); }

    TestFolder folder;
    ScriptedMessageBoxes boxes;
    RecordingWindowHost host;
    // Must stay ahead of main, site and home: members are initialised in declaration order, and
    // those three take references to workbooks owned by it.
    OpenReturns returns;
    BenchMainView main{returns.main().book()};
    book::Workbook& site = returns.st2Site().book();
    book::Workbook& home = returns.st2Home().book();
    int mainShown = 0;

private:
    void insert(const QString& table, const QString&, const QVariantMap& fields, QVariantMap base) {
        // The caller's fields are laid over the base values, so a test can replace a default such
        // as MultiLoc.
        for (auto it = fields.begin(); it != fields.end(); ++it) base.insert(it.key(), it.value());
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values are built in one pass, which keeps them in the same order. A
        // client with FoodDefault 2 gives INSERT INTO Client (ClientName, FoodDefault, MultiLoc)
        // VALUES (?, ?, ?). Since values are bound to the marks, an apostrophe in a name needs no
        // escaping.
        for (auto it = base.begin(); it != base.end(); ++it) {
            names << it.key();
            marks << "?";
            values << it.value();
        }
        db().execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), values);
    }
};

}  // namespace vesk::test
