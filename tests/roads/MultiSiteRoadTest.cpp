// The multi-site road as a preparer drives it: a new ST-2 client set up with three sites in three
// locations through the site setup window, picked; every site entered by picking it in the site list;
// a site renamed at another workstation refused when its old name is picked; the client database
// locked by another program while a site is saved; Done, Print and the e-file of the home window.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"

namespace vesk::test {
namespace {

class MultiSiteRoad : public RoadTest {
protected:
    // Another workstation's (or program's) connection to the client database.
    std::unique_ptr<dao::Database> otherConnection() {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        EXPECT_TRUE(db);
        return db;
    }
    QVariant stored(dao::Database& db, const QString& site, const QString& field) {
        auto rs = db.openDynaset(QStringLiteral("SELECT %1 FROM ST2Sites WHERE SiteName = ?").arg(field), {site});
        return rs->eof() ? QVariant() : rs->value(0);
    }
    // The site list dropped down with a click on its arrow and the site's row clicked.
    static void pickSite(QWidget* siteWindow, const QString& name) {
        auto* list = child<controls::PickCombo>(siteWindow, QStringLiteral("fpCombo1"));
        if (!list) return;
        pickFromList(siteWindow, name);
        // The pick moves the focus on: the list's text has gone with it.
        ASSERT_TRUE(waitFor([list] { return !list->lineEdit()->hasFocus(); }));
    }
    static book::BookView* sheetOf(QWidget* window) { return child<book::BookView>(window, QStringLiteral("F1Book1")); }
    static double d9(QWidget* window) { return sheetOf(window)->workbook()->number(TotReceipts.row, TotReceipts.col); }

    // A monthly e-filer paying by check, with three sites in three locations. The second line of the
    // Avenue store is longer than the ST-2 page prints: the site setup takes what the page holds.
    const NewClient lake{.name = QStringLiteral("Lakeside Stores"),
                         .ibt = QStringLiteral("55556666"),
                         .phone = QStringLiteral("3125550142"),
                         .address = {QStringLiteral("LAKESIDE STORES INC"), QStringLiteral("1 LAKE ST"),
                                     QStringLiteral("CHICAGO IL 60601")},
                         .sites = {{QStringLiteral("Avenue Store"),
                                    {QStringLiteral("AVENUE STORE"),
                                     QStringLiteral("1234 North Industrial Parkway Building C, Suite 17"),
                                     QStringLiteral("CHICAGO IL 60610")},
                                    QStringLiteral("CHICAGO")},
                                   {QStringLiteral("Bridge Depot"),
                                    {QStringLiteral("BRIDGE DEPOT"), QStringLiteral("2 RIVER RD"), QStringLiteral("TAMMS IL 62988")},
                                    QStringLiteral("TAMMS")},
                                   {QStringLiteral("Corner Shop"),
                                    {QStringLiteral("CORNER SHOP"), QStringLiteral("3 ELM ST"),
                                     QStringLiteral("CHILLICOTHE IL 61523")},
                                    QStringLiteral("CHILLICOTHE")}}};
};

TEST_F(MultiSiteRoad, ANewST2ClientsSitesAreWorkedPrintedAndEFiled) {
    enterEFileSettings();
    setUpClient(lake);
    auto other = otherConnection();
    ASSERT_TRUE(other);
    EXPECT_EQ(stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("Addr2")).toString(),
              "1234 North Industrial Parkway Building C,");
    EXPECT_EQ(stored(*other, QStringLiteral("Corner Shop"), QStringLiteral("LocCode")).toString().left(10), "072-0004-8");

    bool calcWasThere = false;
    double homeSum = -1, printedSum = -1;
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        // The sites added in the setup are the client's from its first opening.
        calcWasThere = button(home, QStringLiteral("Calc ST-2 Sites"))->isEnabled();
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) {
            pickSite(w, QStringLiteral("Avenue Store"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("5000"));
            click(button(w, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("ST1_1")).toDouble() == 5000; }));

            // Another workstation renames a site the list still shows: its old name is refused, and
            // the sheet is taken for no site.
            other->execute("UPDATE ST2Sites SET SiteName = 'Bridge Depot East' WHERE SiteName = 'Bridge Depot'");
            answer(QStringLiteral("Site not found!"), QStringLiteral("OK"));
            pickSite(w, QStringLiteral("Bridge Depot"));
            answer(QStringLiteral("Have to pick a site before you can do this..."), QStringLiteral("OK"));
            click(button(w, QStringLiteral("P")));
            key(Qt::Key_Escape);  // the site check dropped the list down

            // Another program holds the database while a site is saved: told, and the figure stays.
            pickSite(w, QStringLiteral("Corner Shop"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("900"));
            other->execute("BEGIN EXCLUSIVE");
            answer(QStringLiteral("The site's figures could not be saved."), QStringLiteral("OK"));
            click(button(w, QStringLiteral("S")));
            EXPECT_EQ(d9(w), 900);
            other->execute("COMMIT");
            click(button(w, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(*other, QStringLiteral("Corner Shop"), QStringLiteral("ST1_1")).toDouble() == 900; }));

            // The list refilled by the save shows the new name.
            pickSite(w, QStringLiteral("Bridge Depot East"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("1500"));
            answer(QStringLiteral("Changes for this site were not saved"), QStringLiteral("Yes"));
            click(button(w, QStringLiteral("Done Calculating Sites")));
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        auto* homeSheet = sheetOf(home);
        ASSERT_TRUE(waitFor([&] { return homeSheet->workbook()->number(TotReceipts.row, TotReceipts.col) == 7400; }));
        homeSum = homeSheet->workbook()->number(TotReceipts.row, TotReceipts.col);

        click(button(home, QStringLiteral("P")));
        ASSERT_TRUE(waitFor([&] { return !documentsShown().isEmpty(); })) << "the return was not printed";
        printedSum = homeSum;

        answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
        onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(button(home, QStringLiteral("eFile Now")));
        EXPECT_TRUE(waitFor([&] { return gateway.receivedEFiles("T1234").size() == 1; }, 60000));
        EXPECT_TRUE(waitFor([&] { return documentsShown().size() == 2; })) << "the filed return was not printed";
        click(button(home, QStringLiteral("Done with Return")));
    });
    pickClient(QStringLiteral("Lake"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));

    EXPECT_TRUE(calcWasThere) << "the new client opened without its sites";
    EXPECT_EQ(homeSum, 7400);
    EXPECT_EQ(printedSum, 7400);
    EXPECT_EQ(stored(*other, QStringLiteral("Bridge Depot East"), QStringLiteral("ST1_1")).toDouble(), 1500);
    // The e-file carries one ST-2 record a site.
    const std::vector<std::string> received = gateway.receivedEFiles("T1234");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(QByteArray::fromStdString(received[0]).count("RTNST2"), 3);
    // The last ST-2 page printed keeps its 64 lines: the long address line ends where the page's amounts begin.
    QFile page(programFile(QStringLiteral("ST2.LDT")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = page.readAll().split('\n');
    EXPECT_EQ(lines.size(), 65);  // 64 lines and what follows the last CR LF
    EXPECT_TRUE(lines.value(14).startsWith("  1234 North Industrial Parkway Building C,  ")) << lines.value(14).toStdString();
}

// A site below zero beside one above it: the consolidated return adds up above zero, but the site's own
// record has no place for its minus, so eFile Now names the site and its line and sends nothing. The
// site in a town of long name (picked in the rate chooser) prints its location in its place on the ST-2
// page, and the page keeps its lines.
TEST_F(MultiSiteRoad, ASiteBelowZeroIsNamedAndNotSentAndALongTownFitsTheST2Page) {
    enterEFileSettings();
    NewClient heights = lake;
    heights.name = QStringLiteral("Heights Stores");
    heights.ibt = QStringLiteral("77778888");
    heights.sites = {{QStringLiteral("North Store"),
                      {QStringLiteral("NORTH STORE"), QStringLiteral("10 HALSTED ST"),
                       QStringLiteral("SOUTH CHICAGO HEIGHTS IL 60411")},
                      QStringLiteral("SOUTH CHICAGO HEIGHTS")},
                     {QStringLiteral("South Store"),
                      {QStringLiteral("SOUTH STORE"), QStringLiteral("20 STATE ST"), QStringLiteral("CHICAGO IL 60605")},
                      QStringLiteral("CHICAGO")}};
    setUpClient(heights);
    auto other = otherConnection();
    ASSERT_TRUE(other);
    ASSERT_EQ(stored(*other, QStringLiteral("North Store"), QStringLiteral("LocCode")).toString(),
              "016-0117-2 001 SOUTH CHICAGO HEIGHTS");

    QStringList st2Page;
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) {
            pickSite(w, QStringLiteral("North Store"));
            answer(QStringLiteral("A negative amount is taken"), QStringLiteral("OK"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("-5000"));
            click(button(w, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(*other, QStringLiteral("North Store"), QStringLiteral("ST1_1")).toDouble() == -5000; }));
            pickSite(w, QStringLiteral("South Store"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("20000"));
            click(button(w, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(*other, QStringLiteral("South Store"), QStringLiteral("ST1_1")).toDouble() == 20000; }));
            click(button(w, QStringLiteral("Done Calculating Sites")));
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        ASSERT_TRUE(waitFor([&] { return d9(home) == 15000; })) << d9(home);

        // Its receipts of -5,000 hold its 10% tax: line 4a is -5,000 / 1.10, -4,545.
        answer(QStringLiteral("Site \"North Store\": ST-2 line 4a is below zero (-4,545.00)."), QStringLiteral("OK"));
        click(button(home, QStringLiteral("eFile Now")));
        EXPECT_TRUE(waitFor([&] { return answersLeft() == 0; }));

        click(button(home, QStringLiteral("P")));
        ASSERT_TRUE(waitFor([&] { return !documentsShown().isEmpty(); })) << "the return was not printed";
        QFile page(programFile(QStringLiteral("ST2.LDT")));
        if (page.open(QIODevice::ReadOnly)) st2Page = QString::fromLatin1(page.readAll()).split(QStringLiteral("\r\n"));
        click(button(home, QStringLiteral("Done with Return")));
    });
    pickClient(QStringLiteral("Heig"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));

    EXPECT_TRUE(gateway.receivedEFiles("T1234").empty()) << "a return with a site below zero was sent";
    EXPECT_EQ(boxesSeen().filter(QStringLiteral("Value can't be eFiled")).size(), 1) << boxesSeen().join(" | ").toStdString();
    // The page keeps its 64 lines; the first site's location ends before the home-rule mark at column 38.
    EXPECT_EQ(st2Page.size(), 65);  // 64 lines and what follows the last CR LF
    EXPECT_EQ(st2Page.value(12).left(37), "  016-0117-2 001 SOUTH CHICAGO HEIGH ") << st2Page.value(12).toStdString();
    EXPECT_EQ(st2Page.value(13), "  NORTH STORE");
}

// The site window keeps a site's work: Done after a save the database refused stays open with the figure
// typed; the save question of a site switch answered by Enter (its default, Yes) saves the site, and the site
// typed into the list then loads. Every destructive question defaults to No: Enter on "Clear All Site Amounts?"
// keeps the amounts, on "Delete this Site?" the site, on "Delete Client?" the client.
TEST_F(MultiSiteRoad, TheSiteWindowKeepsTheSitesWorkAndDestructiveQuestionsDefaultToNo) {
    setUpClient(acme);  // the only client cannot be deleted: Lakeside Stores is not
    setUpClient(lake);
    auto other = otherConnection();
    ASSERT_TRUE(other);
    const auto byEnter = [](QMessageBox*) { key(Qt::Key_Return); };
    bool stayedOpen = false;
    double keptFigure = -1;
    QString loadedAfterSwitch;
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) {
            pickSite(w, QStringLiteral("Avenue Store"));
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("5000"));
            // The switch: the list clicked, the question answered by Enter, the next site typed and Tab.
            answerBy(QStringLiteral("Changes for site you were working on were not saved"), byEnter);
            typeInList(w, QStringLiteral("Corn"));
            key(Qt::Key_Tab);
            EXPECT_TRUE(waitFor([&] { return stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("ST1_1")).toDouble() == 5000; }));
            waitFor([&] { return cellText(*sheetOf(w)->workbook(), ClientHeaderCells::Addr1) == "CORNER SHOP"; }, 5000);
            loadedAfterSwitch = cellText(*sheetOf(w)->workbook(), ClientHeaderCells::Addr1);

            // Done while another program holds the database: the save is refused, the window stays.
            enterInCell(sheetOf(w), TotReceipts, QStringLiteral("900"));
            other->execute("BEGIN EXCLUSIVE");
            answer(QStringLiteral("Changes for this site were not saved"), QStringLiteral("Yes"));
            answer(QStringLiteral("The site's figures could not be saved."), QStringLiteral("OK"));
            click(button(w, QStringLiteral("Done Calculating Sites")));
            ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
            stayedOpen = w->isVisible();
            keptFigure = d9(w);
            other->execute("COMMIT");
            answer(QStringLiteral("Changes for this site were not saved"), QStringLiteral("Yes"));
            click(button(w, QStringLiteral("Done Calculating Sites")));
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        ASSERT_TRUE(waitFor([&] { return sheetOf(home)->workbook()->number(TotReceipts.row, TotReceipts.col) == 5900; }));
        // The sites hold amounts: Enter on the clear question keeps them.
        answerBy(QStringLiteral("Clear All Site Amounts?"), byEnter);
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) { click(button(w, QStringLiteral("Done Calculating Sites"))); });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        click(button(home, QStringLiteral("Done with Return")));
    });
    pickClient(QStringLiteral("Lake"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(stayedOpen) << "Done closed the window after the save was refused";
    EXPECT_EQ(keptFigure, 900);
    EXPECT_EQ(loadedAfterSwitch, "CORNER SHOP");
    EXPECT_EQ(stored(*other, QStringLiteral("Corner Shop"), QStringLiteral("ST1_1")).toDouble(), 900);
    EXPECT_EQ(stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("ST1_1")).toDouble(), 5000) << "the amounts were cleared";

    // Client setup: Enter on "Delete this Site?" and on "Delete Client?" deletes nothing.
    onWindow(QStringLiteral("frmNewOrEdit"), [](QWidget* w) { click(button(w, QStringLiteral("Edit or Delete Client(s)"))); });
    onWindow(QStringLiteral("frmClientSetup"), [&](QWidget* w) {
        pickFromList(w, QStringLiteral("Lakeside Stores"));
        onWindow(QStringLiteral("frmSiteNewOrEdit"), [](QWidget* c) { click(button(c, QStringLiteral("Edit or Delete Site(s)"))); });
        onWindow(QStringLiteral("frmSiteSetup"), [&](QWidget* site) {
            pickFromList(site, QStringLiteral("Corner Shop"));
            answerBy(QStringLiteral("Are you sure you want to delete this Site?"), byEnter);
            click(button(site, QStringLiteral("Delete Site")));
            ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
            click(button(site, QStringLiteral("Cancel / Close")));
        });
        click(button(w, QStringLiteral("ST-2 Sites Setup/Edit")));
        pickFromList(w, QStringLiteral("Acme Foods"));
        answerBy(QStringLiteral("Delete Client?"), byEnter);
        click(button(w, QStringLiteral("Delete Client")));
        ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
        click(button(w, QStringLiteral("Cancel / Close")));
    });
    click(child(main, QStringLiteral("buttClientSetup")));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    const State after = state();
    EXPECT_EQ(after.sites.size(), 3) << after.sites.join(" | ").toStdString();
    EXPECT_EQ(after.clients.size(), 2);
}

// A figure typed into a site's cell and left open there, then a click elsewhere in the site window: the
// entry is taken and the focus stays where the preparer clicked. Into the list's text: the save question
// comes (Yes), the next site's name typed lands in the list and Tab loads that site, the typed figure saved
// with the first; the list's arrow: the question, then the row clicked loads the site; the save button "S":
// the figure is saved, the button keeps the focus; Ctrl+S: the figure is saved, the sheet keeps the focus.
TEST_F(MultiSiteRoad, AClickElsewhereTakesTheOpenEntryAndTheFocusStaysWhereClicked) {
    setUpClient(lake);
    auto other = otherConnection();
    ASSERT_TRUE(other);
    enum class Then { TypedNameAndTab, ArrowAndRow, SaveButton, CtrlS };
    struct Row {
        const char* how;
        Then then;
        const char* figure;
    };
    const Row rows[] = {
        {"a click into the list's text, Corn typed, Tab", Then::TypedNameAndTab, "5100"},
        {"a click on the list's arrow, Corner Shop clicked", Then::ArrowAndRow, "5200"},
        {"a click on S", Then::SaveButton, "5300"},
        {"Ctrl+S", Then::CtrlS, "5400"},
    };
    QStringList seen;  // per row: the site shown after it, the stored figure of Avenue Store, the focus
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* w) {
            auto* list = child<controls::PickCombo>(w, QStringLiteral("fpCombo1"));
            book::BookView* sheet = sheetOf(w);
            for (const Row& row : rows) {
                SCOPED_TRACE(row.how);
                pickSite(w, QStringLiteral("Avenue Store"));
                ASSERT_TRUE(waitFor([&] { return cellText(*sheet->workbook(), ClientHeaderCells::Addr1) == "AVENUE STORE"; }));
                // The figure typed, its entry still open.
                ASSERT_TRUE(waitFor([&] { return w->isActiveWindow(); }));
                QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, sheet->cellRect(TotReceipts.row, TotReceipts.col).center());
                ASSERT_TRUE(waitFor([&] {
                    const book::CellRef a = sheet->workbook()->activeCell();
                    return sheet->hasFocus() && a.row == TotReceipts.row && a.col == TotReceipts.col;
                }));
                type(QLatin1String(row.figure));
                ASSERT_TRUE(sheet->isEditing());
                switch (row.then) {
                case Then::TypedNameAndTab:
                    answer(QStringLiteral("Changes for site you were working on were not saved"), QStringLiteral("Yes"));
                    QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, list->lineEdit()->rect().center());
                    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
                    EXPECT_TRUE(waitFor([&] { return list->lineEdit()->hasFocus(); })) << focusedControl().toStdString();
                    key(Qt::Key_End);
                    key(Qt::Key_Home, Qt::ShiftModifier);
                    type(QStringLiteral("Corn"));
                    key(Qt::Key_Tab);
                    break;
                case Then::ArrowAndRow:
                    answer(QStringLiteral("Changes for site you were working on were not saved"), QStringLiteral("Yes"));
                    pickFromList(w, QStringLiteral("Corner Shop"));
                    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0; }));
                    break;
                case Then::SaveButton:
                    click(button(w, QStringLiteral("S")));
                    break;
                case Then::CtrlS:
                    key(Qt::Key_S, Qt::ControlModifier);
                    break;
                }
                waitFor([&] { return stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("ST1_1")).toString() == QLatin1String(row.figure); }, 5000);
                if (row.then == Then::TypedNameAndTab || row.then == Then::ArrowAndRow)
                    waitFor([&] { return cellText(*sheet->workbook(), ClientHeaderCells::Addr1) == "CORNER SHOP"; }, 5000);
                // The focus where the preparer clicked, or on the loaded site's first figure.
                waitFor([&] { return focusedControl() == QLatin1String(row.then == Then::SaveButton ? "frmST2_Calc_Site.Command5" : "frmST2_Calc_Site.F1Book1"); }, 5000);
                seen << cellText(*sheet->workbook(), ClientHeaderCells::Addr1) + QLatin1Char('|') +
                            stored(*other, QStringLiteral("Avenue Store"), QStringLiteral("ST1_1")).toString() + QLatin1Char('|') +
                            focusedControl();
                if (row.then == Then::SaveButton || row.then == Then::CtrlS) {
                    EXPECT_FALSE(sheet->isEditing());
                }
            }
            click(button(w, QStringLiteral("Done Calculating Sites")));
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        click(button(home, QStringLiteral("Done with Return")));
    });
    pickClient(QStringLiteral("Lake"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(seen, (QStringList{"CORNER SHOP|5100|frmST2_Calc_Site.F1Book1", "CORNER SHOP|5200|frmST2_Calc_Site.F1Book1",
                                 "AVENUE STORE|5300|frmST2_Calc_Site.Command5", "AVENUE STORE|5400|frmST2_Calc_Site.F1Book1"}));
    EXPECT_EQ(answersLeft(), 0);
}

}  // namespace
}  // namespace vesk::test
