// Every way into and out of the schedule and companion windows and the windows beside them, driven as a
// preparer drives them, one table of rows a window:
// - ST-4, ST-8, ST-14: opened by their button, their Specials menu item and the schedule walk after a pick;
//   left by OK clicked, by Enter on the focused OK, by Escape, by the window manager's close box, by Alt+F4;
// - the debit window (eFile Now): left by its Cancel, Escape, the close box, Alt+F4 (nothing sent) and Enter
//   on its focused OK (the return sent);
// - the period window, the year-to-date window (its client list picked by a typed name and Tab, a typed name
//   and a click elsewhere, the arrows, the dropped list) and the ST-1-X window: opened by button and menu,
//   left by each of their ways out;
// - the ST-2 home and site windows: the closes they refuse, the site list picked each way, a site's ST-4.
// After each row the road reads what a preparer would: the figure in the return on screen, the client's or
// site's stored choice, the saved return and the ST-1-X files on disk byte for byte, the windows open and
// where the focus is. The rows of a window share one program and one client, so a table costs one start.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ST8Block.h"

namespace vesk::test {
namespace {

class ScheduleDoorsRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    const book::Workbook& shown() const { return *returnView()->workbook(); }
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }
    QByteArray savedReturn() const {
        QFile f(dataFolder() + QStringLiteral("Beta Hardware.CU"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariant storedChoice(const QString& field) const {
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        auto rs = db->openDynaset(QStringLiteral("SELECT %1 FROM Client WHERE ClientName = 'Beta Hardware'").arg(field));
        return rs->eof() ? QVariant() : rs->value(0);
    }

    // Enter as a keyboard user presses it: from field to field (Enter moves on) until `ok` has the focus.
    static void enterUntil(QWidget* ok) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != ok; ++i) {
            QWidget* before = QApplication::focusWidget();
            key(Qt::Key_Return);
            waitFor([before] { return QApplication::focusWidget() != before; }, 2000);
        }
        ASSERT_EQ(QApplication::focusWidget(), ok) << "Enter never brought the focus to OK";
    }
    // The doors through OK (a click, Enter on it): the doors that write.
    static bool throughOk(Door door) { return door == Door::Click || door == Door::Enter; }
    // Leaves `window` by `door` (the road's own doors); `button` is the button a click or Enter presses
    // (OK, or Cancel where a row says so). Enter on the focused button comes after Enter from field to
    // field, or with `tabToButton` after Tab from the focus.
    static void leaveBy(QWidget* window, Door door, QAbstractButton* button, bool tabToButton = false) {
        const QPointer<QWidget> w(window);
        if (door == Door::Enter && !tabToButton) enterUntil(button);
        leave(window, door, button);
        // A door that does not open leaves the window on the screen: the row fails, and the button gets
        // the road out.
        if (!waitFor([w] { return !w || !w->isVisible(); }, 5000)) {
            ADD_FAILURE() << doorName(door) << " did not leave " << window->objectName().toStdString();
            if (w && button) click(button);
        }
    }
    // Empties a number box by the keys and types `text` into it.
    static void retype(QWidget* box, const QString& text) {
        click(box);
        key(Qt::Key_End);
        key(Qt::Key_Home, Qt::ShiftModifier);
        key(Qt::Key_Delete);
        type(text);
    }
    // Opens a window of the main window by its menu item or its button.
    void openBy(bool byMenu, const QString& menu, const QString& item, const char* buttonName) {
        if (byMenu)
            chooseMenu(menu, item);
        else
            click(child(main, QLatin1String(buttonName)));
    }
    // The windows open and the focus, once the window has gone: only the main window, the return's
    // sheet focused.
    void expectBackInTheReturn(const std::string& row) {
        EXPECT_TRUE(waitFor([] { return QApplication::focusWidget() && QApplication::activeWindow(); })) << row;
        EXPECT_EQ(windowHost().openWindows(), QStringList{"frmMain"}) << row;
        EXPECT_TRUE(waitFor([this] { return QApplication::focusWidget() == returnView(); }))
            << row << ": the focus is in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }

    // Every row of the sheet in reach of its scroll bar: its last row out of sight at first; each of `rows`
    // brought wholly into sight by clicks on the bar's down arrow, the last row by clicks below the slider
    // up to the bar's end; the window read from the screen has nothing black; then back to the top.
    static void expectEveryRowInReach(book::BookView* view, std::initializer_list<int> rows, const QString& shotName) {
        auto* bar = view->findChild<QScrollBar*>(QStringLiteral("verticalScrollBar"));
        ASSERT_TRUE(bar && bar->isVisible()) << "the sheet has no scroll bar";
        EXPECT_TRUE(view->cellRect(kShownArea.bottom, 8).isEmpty()) << "the last row fits: nothing to show";
        const auto whole = [view, bar](int row) {
            const QRect r = view->cellRect(row, 8);
            return !r.isEmpty() && r.bottom() < bar->height();
        };
        const auto clickBar = [bar](int y) { QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, y)); };
        for (const int row : rows) {
            for (int i = 0; i < 80 && !whole(row) && bar->value() < bar->maximum(); ++i) clickBar(bar->height() - bar->width() / 2);
            EXPECT_TRUE(whole(row)) << "row " << row << " is not wholly in sight";
        }
        for (int i = 0; i < 20 && bar->value() < bar->maximum(); ++i) clickBar(bar->height() - bar->width() - 4);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(whole(kShownArea.bottom)) << "the last row is cut by the sheet's edge";
        // The last scroll painted and on the screen: painted and flushed now, and the server has taken it.
        view->window()->repaint();
        QGuiApplication::sync();
        const QImage shot = XScreen::instance().grab(view->window());
        keepScreenshot(shot, QStringLiteral("road-%1-%2dpi").arg(shotName).arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
        EXPECT_LT(blackShare(shot), 0.25);
        for (int i = 0; i < 20 && bar->value() > bar->minimum(); ++i) clickBar(bar->width() + 4);
        EXPECT_EQ(view->topRow(), kShownArea.top);
    }


};

// One row of the companion windows' table: a window opened by its button or its menu item, a figure typed
// into its amount box, left by one door.
struct CompanionRow {
    const char* window;    // the window's name
    bool byMenu;           // its Specials menu item, else its button
    const char* typed;     // typed into the amount box
    Door door;
    double written;        // the figure its cell then holds when the door writes
};

TEST_F(ScheduleDoorsRoad, EveryDoorOfTheCompanionDebitPeriodYearToDateAndST1XWindows) {
    enterEFileSettings();
    setUpClient(beta);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(waitFor([this] { return cellText(shown(), ClientHeaderCells::ClientName) == "Beta Hardware"; }));
    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));
    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    QByteArray saved = savedReturn();
    ASSERT_FALSE(saved.isEmpty());

    struct WindowOf {
        const char* button;
        const char* menuItem;
        const char* box;        // the amount box
        Cell cell;              // where OK puts the amount
        const char* field;      // the client's stored choice
        int chosen;             // the stored choice after OK
    };
    const auto windowOf = [](const QString& name) -> WindowOf {
        if (name == QLatin1String("frmST4")) return {"buttST4", "ST-4 MPEA...", "ctlBase", a1("N21"), "ST4Flag", 1};
        if (name == QLatin1String("frmST8")) return {"buttST8", "ST-8 Tire Tax...", "ctlTiresSold", ST8Block::kTiresSold, "ST8Default", 1};
        return {"buttST14", "ST-14 CSD...", "ctlST14Amt", a1("N32"), "ST14Default", 2};
    };
    // The doors that write nothing come first, while the client has no companion return yet; a point
    // typed into a box of whole dollars keeps the dollars (and says so).
    const CompanionRow rows[] = {
        {"frmST4", false, "700", Door::Esc, 0},
        {"frmST4", true, "700", Door::CloseBox, 0},
        {"frmST4", false, "700", Door::AltF4, 0},
        {"frmST4", true, "900", Door::Enter, 900},
        {"frmST4", false, "1,234.50", Door::Click, 1234},
        {"frmST8", false, "30", Door::Esc, 0},
        {"frmST8", true, "30", Door::CloseBox, 0},
        {"frmST8", false, "30", Door::AltF4, 0},
        {"frmST8", true, "40", Door::Enter, 40},
        {"frmST8", false, "41", Door::Click, 41},
        {"frmST14", false, "500", Door::Esc, 0},
        {"frmST14", true, "500", Door::CloseBox, 0},
        {"frmST14", false, "500", Door::AltF4, 0},
        {"frmST14", true, "800", Door::Enter, 800},
        {"frmST14", false, "1,234.50", Door::Click, 1234},
    };
    for (const CompanionRow& row : rows) {
        const std::string trace = std::string(row.window) + (row.byMenu ? " by its menu item, " : " by its button, ") +
                                  row.typed + " typed, left by " + doorName(row.door);
        SCOPED_TRACE(trace);
        const WindowOf of = windowOf(QLatin1String(row.window));
        const double cellBefore = cellNumber(shown(), of.cell);
        const QVariant choiceBefore = storedChoice(QLatin1String(of.field));
        const qsizetype boxesBefore = boxesSeen().size();
        const bool cents = QByteArray(row.typed).contains('.');
        if (cents) answer(QStringLiteral("Whole Dollars Only"), QStringLiteral("OK"));
        QString shownInBox;
        bool done = false;
        onWindow(QLatin1String(row.window), [&](QWidget* w) {
            if (QLatin1String(row.window) == QLatin1String("frmST4")) click(button(w, QStringLiteral("Enter Base ")));
            QWidget* box = child(w, QLatin1String(of.box));
            retype(box, QLatin1String(row.typed));
            shownInBox = qobject_cast<QLineEdit*>(box)->QLineEdit::text();
            if (QLatin1String(row.window) == QLatin1String("frmST14")) click(button(w, QStringLiteral("Sales Only (no tax incl.)")));
            leaveBy(w, row.door, button(w, QStringLiteral("OK")));
            done = true;
        });
        openBy(row.byMenu, QStringLiteral("Specials"), QLatin1String(of.menuItem), of.button);
        ASSERT_TRUE(waitFor([&] { return done; })) << "the window did not open";
        expectBackInTheReturn(trace);
        if (cents) {
            EXPECT_EQ(shownInBox, "1,234") << "the cents typed after the point are left out";
            EXPECT_EQ(boxesSeen().size(), boxesBefore + 1);
            EXPECT_TRUE(boxesSeen().value(boxesBefore).contains(QStringLiteral("whole dollars")))
                << boxesSeen().value(boxesBefore).toStdString();
        } else {
            EXPECT_EQ(boxesSeen().size(), boxesBefore) << boxesSeen().join(" | ").toStdString();
        }
        if (throughOk(row.door)) {
            EXPECT_EQ(cellNumber(shown(), of.cell), row.written);
            EXPECT_EQ(storedChoice(QLatin1String(of.field)).toInt(), of.chosen);
        } else {
            EXPECT_EQ(cellNumber(shown(), of.cell), cellBefore) << "a door that writes nothing wrote the figure";
            EXPECT_EQ(storedChoice(QLatin1String(of.field)), choiceBefore);
        }
        EXPECT_TRUE(savedReturn() == saved) << "the saved return changed without a save";
    }

    // The printed side: 1,234 of soft drink receipts without tax, 3 % of tax: 37; the MPEA base of 1,234.
    click(child(main, QStringLiteral("buttPrint")));
    ASSERT_TRUE(waitFor([this] { return !documentsShown().isEmpty(); }));
    for (const char* page : {"ST14.LDT", "ST4.LDT"}) {
        QFile f(programFile(QLatin1String(page)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page;
        const QByteArray text = f.readAll();
        EXPECT_TRUE(text.contains("1,234.00")) << page << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("123,450")) << page;
    }

    // The debit window, opened by eFile Now (its button; its menu item for the doors after Escape): every
    // door but OK stops the e-file, nothing is sent; Enter on the focused OK sends.
    // The first row clicks Cancel; Enter presses the focused OK.
    const std::pair<Door, const char*> debitRows[] = {
        {Door::Click, "ctlCancel"}, {Door::Esc, "ctlOK"}, {Door::CloseBox, "ctlOK"}, {Door::AltF4, "ctlOK"}, {Door::Enter, "ctlOK"}};
    for (const auto& row : debitRows) {
        const Door door = row.first;  // named, not bound: the window's act below captures it
        const char* const by = row.second;
        SCOPED_TRACE(std::string("the debit window left by ") + doorName(door) + " (" + by + ")");
        answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
        bool done = false;
        onWindow(QStringLiteral("frmDebitWithReturn"), [&](QWidget* w) {
            if (door == Door::Enter) click(child(w, QStringLiteral("ctlDebitWith_eFile")));
            leaveBy(w, door, qobject_cast<QAbstractButton*>(child(w, QLatin1String(by))), true);
            done = true;
        });
        if (door == Door::Enter)
            for (int form = 0; form < 4; ++form)
                onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        openBy(door == Door::CloseBox || door == Door::AltF4, QStringLiteral("eFile"), QStringLiteral("EFile Now..."),
               "butt_eFileThisNow");
        ASSERT_TRUE(waitFor([&] { return done; }));
        if (door != Door::Enter) {
            expectBackInTheReturn(doorName(door));
            EXPECT_TRUE(gateway.receivedEFiles("T1234").empty());
            EXPECT_TRUE(QDir(dataFolder()).entryList({QStringLiteral("*.efr")}, QDir::Files).isEmpty());
        }
    }
    ASSERT_TRUE(waitFor([this] { return gateway.receivedEFiles("T1234").size() == 4; }, 60000))
        << boxesSeen().join(" | ").toStdString();
    // The e-filed side: the ST-14's receipts are 1,234 dollars (no cents: "00").
    QString st14;
    for (const std::string& sent : gateway.receivedEFiles("T1234"))
        if (QByteArray::fromStdString(sent).contains("RTNST14")) st14 = QString::fromStdString(sent);
    EXPECT_TRUE(st14.contains(QStringLiteral("0000000123400"))) << st14.toStdString();
    EXPECT_FALSE(st14.contains(QStringLiteral("0000012345000"))) << st14.toStdString();
    saved = savedReturn();  // as the e-file left it
    // The period window: the doors that write nothing leave the period as it was whatever option was
    // clicked; OK (by Enter on it, by a click) sets the period chosen.
    const struct {
        bool byMenu;
        const char* period;
        Door door;
        const char* label;  // the period the return then shows
        bool byKeys = false;  // opened by the menu item's keys, Ctrl+L
        const char* by = "OK";  // the button a click or Enter presses
    } dateRows[] = {
        {false, "2nd Qtr", Door::Esc, "JUL 1 - SEP 30, 2021", true},
        {false, "2nd Qtr", Door::Esc, "JUL 1 - SEP 30, 2021"},
        {true, "2nd Qtr", Door::Click, "JUL 1 - SEP 30, 2021", false, "Command4"},
        {false, "2nd Qtr", Door::CloseBox, "JUL 1 - SEP 30, 2021"},
        {true, "2nd Qtr", Door::AltF4, "JUL 1 - SEP 30, 2021"},
        {false, "2nd Qtr", Door::Enter, "APR 1 - JUN 30, 2021"},
        {true, "3rd Qtr", Door::Click, "JUL 1 - SEP 30, 2021"},
    };
    for (const auto& row : dateRows) {
        const std::string trace = std::string("the period window by ") +
                                  (row.byKeys ? "Ctrl+L" : row.byMenu ? "its menu item" : "its button") +
                                  ", " + row.period + " clicked, left by " + doorName(row.door) + " (" + row.by + ")";
        SCOPED_TRACE(trace);
        bool done = false;
        onWindow(QStringLiteral("frmDates"), [&](QWidget* w) {
            click(button(w, QLatin1String(row.period)));
            click(button(w, QStringLiteral("2021")));
            leaveBy(w, row.door, qobject_cast<QAbstractButton*>(child(w, QLatin1String(row.by))), true);
            done = true;
        });
        if (row.byKeys)
            key(Qt::Key_L, Qt::ControlModifier);
        else
            openBy(row.byMenu, QStringLiteral("Dates"), QStringLiteral("Liability Period..."), "buttDates");
        ASSERT_TRUE(waitFor([&] { return done; }));
        expectBackInTheReturn(trace);
        EXPECT_EQ(cellText(shown(), PeriodCells::kLabel), QLatin1String(row.label));
        EXPECT_TRUE(savedReturn() == saved) << "the saved return changed without a save";
    }

    answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("buttSave")));
    saved = savedReturn();
    // The year-to-date window: its client list picked each way, each door out; it shows the client's
    // printed periods and writes nothing.
    enum class Pick { TypedTab, TypedClick, Arrows, Dropped };
    const auto ytdRows = [this] {
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        auto rs = db->openDynaset(QStringLiteral("SELECT COUNT(*) FROM YTDSum"));
        return rs->value(0).toInt();
    };
    const int ytdBefore = ytdRows();
    EXPECT_GE(ytdBefore, 1) << "the print recorded no year-to-date row";
    const struct {
        bool byMenu;
        Pick pick;
        Door door;
    } ytdTable[] = {
        {false, Pick::TypedTab, Door::Click},    {true, Pick::TypedClick, Door::Esc},
        {false, Pick::Arrows, Door::CloseBox},     {true, Pick::Dropped, Door::AltF4},
        {false, Pick::TypedTab, Door::Enter},
    };
    for (const auto& row : ytdTable) {
        const std::string trace = std::string("the year-to-date window by ") + (row.byMenu ? "its menu item" : "its button") +
                                  ", picked " + std::to_string(int(row.pick)) + ", left by " + doorName(row.door);
        SCOPED_TRACE(trace);
        bool done = false;
        QString shownClient;
        onWindow(QStringLiteral("frmYTDSum"), [&](QWidget* w) {
            auto* list = child<controls::PickCombo>(w, QStringLiteral("fpCombo1"));
            auto* grid = child<book::BookView>(w, QStringLiteral("F1Book1"));
            switch (row.pick) {
            case Pick::TypedTab:
                click(list->lineEdit());
                type(QStringLiteral("Bet"));
                key(Qt::Key_Tab);
                break;
            case Pick::TypedClick:
                click(list->lineEdit());
                type(QStringLiteral("Bet"));
                QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(5, 2).center());
                break;
            case Pick::Arrows:
                click(list->lineEdit());
                key(Qt::Key_Down);
                key(Qt::Key_Tab);
                break;
            case Pick::Dropped: {
                click(list);
                ASSERT_TRUE(waitFor([list] { return list->isDroppedDown(); }));
                const QRect at = list->listView()->visualRect(list->listModel()->index(0, 0));
                QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
                break;
            }
            }
            waitFor([grid] { return !grid->workbook()->text(1, 1).isEmpty(); }, 5000);
            shownClient = grid->workbook()->text(1, 1);
            if (row.door == Door::Enter) click(list->lineEdit());
            leaveBy(w, row.door, qobject_cast<QAbstractButton*>(child(w, QStringLiteral("Command1"))), true);
            done = true;
        });
        openBy(row.byMenu, QStringLiteral("History"), QStringLiteral("YTD Summary..."), "buttYTD");
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(shownClient, "Beta Hardware");
        expectBackInTheReturn(trace);
        EXPECT_EQ(ytdRows(), ytdBefore);
        EXPECT_TRUE(savedReturn() == saved) << "the saved return changed without a save";
    }
    // The ST-1-X window: its column A and column B saves write the amended return's data file; every way
    // out (Close clicked, Enter on the focused Close, Escape, the close box, Alt+F4) writes nothing more.
    const auto st1xFiles = [] {
        QByteArray both;
        for (const char* name : {"ST1Xdata.xfdf", "ST1XOrigDue.txt"}) {
            QFile f(fixedPaths().pdfFolder + QLatin1Char('/') + QLatin1String(name));
            both += f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
            both += '\0';
        }
        return both;
    };
    const struct {
        bool byMenu;
        const char* save;  // the save button clicked first (none: nothing)
        Door door;
    } st1xRows[] = {
        {false, "Save Original Return  ( Column A)", Door::Click},
        {true, nullptr, Door::Esc},
        {false, nullptr, Door::CloseBox},
        {true, nullptr, Door::AltF4},
        {false, "Save Corrected Return (Column B)", Door::Enter},
    };
    QByteArray st1xBefore = st1xFiles();
    for (const auto& row : st1xRows) {
        const std::string trace = std::string("the ST-1-X window by ") + (row.byMenu ? "its menu item" : "its button") +
                                  (row.save ? std::string(", ") + row.save : std::string()) + ", left by " + doorName(row.door);
        SCOPED_TRACE(trace);
        bool done = false;
        onWindow(QStringLiteral("frmST1X"), [&](QWidget* w) {
            if (row.save) click(button(w, QLatin1String(row.save)));
            leaveBy(w, row.door, qobject_cast<QAbstractButton*>(child(w, QStringLiteral("buttClose"))), true);
            done = true;
        });
        openBy(row.byMenu, QStringLiteral("Specials"), QStringLiteral("ST-1-X..."), "buttST1X");
        ASSERT_TRUE(waitFor([&] { return done; }));
        expectBackInTheReturn(trace);
        if (row.save) {
            EXPECT_NE(st1xFiles(), st1xBefore) << "the save wrote nothing";
            EXPECT_TRUE(st1xFiles().contains("<xfdf")) << st1xFiles().toStdString();
        } else {
            EXPECT_EQ(st1xFiles(), st1xBefore);
        }
        st1xBefore = st1xFiles();
        EXPECT_TRUE(savedReturn() == saved) << "the saved return changed without a save";
    }
}

// Step 2 of a return with Tab, Enter and Escape alone: the schedule walk after the pick opens the ST-14, the
// ST-4 and the ST-8 the client carries; the ST-14 and the ST-8 are typed and left by Enter on their OK, the
// ST-4 left by Escape with nothing written; then the receipts and a deduction are typed into the sheet. And
// the sheet's lines below the window's edge, line 25 "Payment due" and the last row, are reached by its
// scroll bar.
TEST_F(ScheduleDoorsRoad, StepTwoOfAReturnIsTypedWithTabEnterAndEscapeAloneAndEveryLineIsInReach) {
    setUpClient(beta);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(waitFor([this] { return cellText(shown(), ClientHeaderCells::ClientName) == "Beta Hardware"; }));

    // Every line of the return is in reach of the mouse: the sheet's scroll bar brings line 25 "Payment
    // due" (row 47) and the last row wholly into sight.
    expectEveryRowInReach(returnView(), {WorksheetLines::kLine25PaymentDue.row}, QStringLiteral("main-scrolled"));

    // The client carries the ST-14, the ST-4 and the ST-8 (chosen by their OK) and the walk is on.
    for (const char* name : {"frmST14", "frmST4", "frmST8"}) {
        onWindow(QLatin1String(name), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(child(main, QString::fromLatin1(name).replace(QLatin1String("frm"), QLatin1String("butt"))));
    }
    onWindow(QStringLiteral("frmSettings"), [](QWidget* w) {
        QAbstractButton* walk = button(w, QStringLiteral("Prompt for Forms/Specials per Client Pro Forma"));
        if (walk && !walk->isChecked()) click(walk);
        click(button(w, QStringLiteral("OK")));
    });
    click(child(main, QStringLiteral("buttSettings")));
    ASSERT_TRUE(waitFor([] { return windowHost().openWindows() == QStringList{"frmMain"}; }));
    const double mpeaBaseBefore = cellNumber(shown(), a1("N21"));

    QStringList walked;
    onWindow(QStringLiteral("frmST14"), [&](QWidget* w) {
        walked << w->objectName();
        type(QStringLiteral("600"));  // the amount box has the focus, its figure selected
        leaveBy(w, Door::Enter, button(w, QStringLiteral("OK")));
    });
    onWindow(QStringLiteral("frmST4"), [&](QWidget* w) {
        walked << w->objectName();
        key(Qt::Key_Escape);
    });
    onWindow(QStringLiteral("frmST8"), [&](QWidget* w) {
        walked << w->objectName();
        type(QStringLiteral("25"));
        leaveBy(w, Door::Enter, button(w, QStringLiteral("OK")));
    });
    answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(waitFor([] { return windowHost().openWindows() == QStringList{"frmMain"}; }));
    EXPECT_EQ(walked, (QStringList{"frmST14", "frmST4", "frmST8"}));
    EXPECT_EQ(cellNumber(shown(), a1("N32")), 600);
    EXPECT_EQ(cellNumber(shown(), ST8Block::kTiresSold), 25);
    EXPECT_EQ(cellNumber(shown(), a1("N21")), mpeaBaseBefore) << "Escape wrote the ST-4";

    // The receipts, then Enter down to a deduction (Schedule A line a5, interstate sales, D11).
    constexpr Cell kInterstate = a1("D11");
    ASSERT_TRUE(waitFor([this] { return QApplication::focusWidget() == returnView(); }));
    ASSERT_EQ(shown().activeCell().row, TotReceipts.row);
    type(QStringLiteral("20000"));
    key(Qt::Key_Return);
    while (shown().activeCell().row < kInterstate.row) key(Qt::Key_Return);
    type(QStringLiteral("500"));
    key(Qt::Key_Return);
    EXPECT_EQ(cellNumber(shown(), TotReceipts), 20000);
    EXPECT_EQ(cellNumber(shown(), kInterstate), 500);
}

// The ST-2 home and site windows: their sheets' last rows in reach of the scroll bar; Escape, the close box
// and Alt+F4 refused (each is left only by its Done button, which no close replaces) with nothing lost; the
// site list picked by its dropped list, by a typed name with Tab, by a typed name and a click on the sheet,
// by the arrows; the ST-4 of a site left by Escape (nothing stored) and by Enter on its OK (the site's
// choice stored); the site window left by Enter on its focused Done button.
TEST_F(ScheduleDoorsRoad, TheST2WindowsDoorsAndSiteListAndEveryRowInReach) {
    setUpClient({.name = QStringLiteral("Lakeside Stores"),
                 .ibt = QStringLiteral("55556666"),
                 .phone = QStringLiteral("3125550142"),
                 .address = {QStringLiteral("LAKESIDE STORES INC"), QStringLiteral("1 LAKE ST"), QStringLiteral("CHICAGO IL 60601")},
                 .sites = {{QStringLiteral("Avenue Store"),
                            {QStringLiteral("AVENUE STORE"), QStringLiteral("10 STATE ST"), QStringLiteral("CHICAGO IL 60610")},
                            QStringLiteral("CHICAGO")},
                           {QStringLiteral("Bridge Depot"),
                            {QStringLiteral("BRIDGE DEPOT"), QStringLiteral("2 RIVER RD"), QStringLiteral("TAMMS IL 62988")},
                            QStringLiteral("TAMMS")}}});
    auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
    ASSERT_TRUE(db);
    const auto stored = [&db](const QString& site, const char* field) {
        auto rs = db->openDynaset(QStringLiteral("SELECT %1 FROM ST2Sites WHERE SiteName = ?").arg(QLatin1String(field)), {site});
        return rs->eof() ? QVariant() : rs->value(0);
    };
    const auto sheetOf = [](QWidget* w) { return child<book::BookView>(w, QStringLiteral("F1Book1")); };
    const auto d9 = [&sheetOf](QWidget* w) { return cellNumber(*sheetOf(w)->workbook(), TotReceipts); };
    // The site the sheet shows: its first address line, which its load writes into the return's header.
    const auto siteShown = [&sheetOf](QWidget* w) { return cellText(*sheetOf(w)->workbook(), ClientHeaderCells::Addr1); };
    // The program's windows on the screen, by name.
    const auto open = [this] {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w == main || qobject_cast<QDialog*>(w))) names << w->objectName();
        names.sort();
        return names;
    };
    // A close that the window refuses: it stays, and nothing changed.
    const auto refused = [](QWidget* w, Door door) {
        SCOPED_TRACE(doorName(door));
        leave(w, door);
        // The ST-2 windows have no close box: the test display's manager drops its close and Alt+F4
        // itself, so the close another desktop's manager may send (WM_DELETE_WINDOW) is sent too.
        if (door == Door::CloseBox || door == Door::AltF4) deleteWindowMessage(w);
        QTest::qWait(400);
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << " went by " << doorName(door);
    };

    bool siteDone = false, homeDone = false;
    onWindow(QStringLiteral("frmST2_Home"), [&](QWidget* home) {
        expectEveryRowInReach(sheetOf(home), {28}, QStringLiteral("st2-home-scrolled"));
        for (const Door door : {Door::Esc, Door::CloseBox, Door::AltF4}) refused(home, door);

        onWindow(QStringLiteral("frmST2_Calc_Site"), [&](QWidget* site) {
            auto* list = child<controls::PickCombo>(site, QStringLiteral("fpCombo1"));
            expectEveryRowInReach(sheetOf(site), {28}, QStringLiteral("st2-site-scrolled"));
            // The dropped list: Avenue Store.
            click(list);
            ASSERT_TRUE(waitFor([list] { return list->isDroppedDown(); }));
            QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->listView()->visualRect(list->listModel()->index(0, 0)).center());
            ASSERT_TRUE(waitFor([list] { return !list->isDroppedDown(); }));
            EXPECT_TRUE(waitFor([&] { return siteShown(site) == "AVENUE STORE"; })) << siteShown(site).toStdString();
            enterInCell(sheetOf(site), TotReceipts, QStringLiteral("5000"));
            click(button(site, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(QStringLiteral("Avenue Store"), "ST1_1").toDouble() == 5000; }));
            // A typed name and Tab: Bridge Depot.
            const auto typeInto = [list](const QString& typed) {
                click(list->lineEdit());
                key(Qt::Key_End);
                key(Qt::Key_Home, Qt::ShiftModifier);  // what the list shows is typed over
                type(typed);
            };
            typeInto(QStringLiteral("Bri"));
            key(Qt::Key_Tab);
            EXPECT_TRUE(waitFor([&] { return siteShown(site) == "BRIDGE DEPOT"; })) << siteShown(site).toStdString();
            enterInCell(sheetOf(site), TotReceipts, QStringLiteral("1500"));
            click(button(site, QStringLiteral("S")));
            EXPECT_TRUE(waitFor([&] { return stored(QStringLiteral("Bridge Depot"), "ST1_1").toDouble() == 1500; }));
            // A typed name and at once a click on the sheet: Avenue Store again (a site's load starts from
            // the template: its figures are typed afresh).
            typeInto(QStringLiteral("Ave"));
            QTest::mouseClick(sheetOf(site), Qt::LeftButton, Qt::NoModifier,
                              sheetOf(site)->cellRect(sheetOf(site)->topRow() + 2, 3).center());
            EXPECT_TRUE(waitFor([&] { return siteShown(site) == "AVENUE STORE"; })) << siteShown(site).toStdString();
            // The arrows: down to the second site, then Tab: Bridge Depot, its figure typed again.
            click(list->lineEdit());
            key(Qt::Key_Down);
            key(Qt::Key_Down);
            key(Qt::Key_Tab);
            EXPECT_TRUE(waitFor([&] { return siteShown(site) == "BRIDGE DEPOT"; })) << siteShown(site).toStdString();
            enterInCell(sheetOf(site), TotReceipts, QStringLiteral("1500"));

            // The site's ST-4: Escape stores nothing, Enter on its OK stores the site's choice.
            for (const Door door : {Door::Esc, Door::Enter}) {
                SCOPED_TRACE(std::string("the site's ST-4 left by ") + doorName(door));
                const QVariant before = stored(QStringLiteral("Bridge Depot"), "ST4Flag");
                onWindow(QStringLiteral("frmST4"), [door](QWidget* w) { leaveBy(w, door, button(w, QStringLiteral("OK"))); });
                click(button(site, QStringLiteral("ST-4")));
                ASSERT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmST4")); }));
                EXPECT_EQ(open(), (QStringList{"frmMain", "frmST2_Calc_Site", "frmST2_Home"}));
                EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == sheetOf(site); }));
                if (throughOk(door)) {
                    EXPECT_EQ(stored(QStringLiteral("Bridge Depot"), "ST4Flag").toInt(), 1);
                } else {
                    EXPECT_EQ(stored(QStringLiteral("Bridge Depot"), "ST4Flag"), before);
                }
            }
            click(button(site, QStringLiteral("S")));
            for (const Door door : {Door::Esc, Door::CloseBox, Door::AltF4}) refused(site, door);
            EXPECT_EQ(d9(site), 1500) << "a refused close lost the site's figure";
            // Done by the keyboard: Tab to it, Enter.
            auto* done = qobject_cast<QAbstractButton*>(child(site, QStringLiteral("Command22")));
            click(list->lineEdit());
            for (int i = 0; i < 40 && QApplication::focusWidget() != done; ++i) key(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), done);
            key(Qt::Key_Return);
            siteDone = true;
        });
        click(button(home, QStringLiteral("Calc ST-2 Sites")));
        EXPECT_TRUE(waitFor([&] { return !windowHost().find(QStringLiteral("frmST2_Calc_Site")); }))
            << "Enter on the focused Done did not leave the site window";
        EXPECT_TRUE(waitFor([&] { return d9(home) == 6500; })) << d9(home);
        click(button(home, QStringLiteral("Done with Return")));
        homeDone = true;
    });
    pickClient(QStringLiteral("Lake"));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(siteDone);
    EXPECT_TRUE(homeDone);
    EXPECT_EQ(open(), QStringList{"frmMain"});
    EXPECT_EQ(stored(QStringLiteral("Avenue Store"), "ST1_1").toDouble(), 5000);
    EXPECT_EQ(stored(QStringLiteral("Bridge Depot"), "ST1_1").toDouble(), 1500);
}


// The other schedule windows the walk opens, and the on-time window: each opened by its button and its menu
// item and left by each door. Escape, the close box and Alt+F4 leave the client's row and the return as they
// were (but for what the prescriptions and servicepersons windows' Load itself writes into the return, which
// stays, as their OK would keep it); OK, by a click or by Enter on it after Tab, closes the window. After each
// row only the main window is open and the return's sheet has the focus.
TEST_F(ScheduleDoorsRoad, EveryScheduleWindowOfTheWalkLeavesByEachDoor) {
    setUpClient(beta);
    pickClient(QStringLiteral("Bet"));
    ASSERT_TRUE(waitFor([this] { return cellText(shown(), ClientHeaderCells::ClientName) == "Beta Hardware"; }));
    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));
    const auto clientRow = [this] {
        auto db = dao::Database::open(dataFolder() + QStringLiteral("vesk_il.cdb"));
        auto rs = db->openDynaset(QStringLiteral("SELECT * FROM Client WHERE ClientName = 'Beta Hardware'"));
        QStringList fields;
        for (int i = 0; !rs->eof() && i < int(rs->fields().size()); ++i) fields << rs->value(i).toString();
        return fields;
    };
    const auto returnBytes = [this] {
        const QString path = folder.file(QStringLiteral("shown.vts"));
        EXPECT_TRUE(bool(returnView()->workbook()->write(path)));
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const struct {
        const char* window;
        const char* button;
        const char* menu;
        const char* item;
        bool loadWrites;  // its Load switches its deduction on in the return
    } windows[] = {
        {"frmFood", "buttFood", "Specials", "Food and Drug...", false},
        {"frmPrescripts", "buttScripts", "Specials", "Prescriptions...", true},
        {"frmServicePerson", "buttServicePerson", "Specials", "Serviceperson...", true},
        {"frmHR", "buttHR", "Specials", "Home Rule (Other)...", false},
        {"frmBusDist", "ButtBusDist", "Specials", "Business District...", false},
        {"frmPrepaid", "buttPrepaid", "Specials", "Prepaid Tax...", false},
        {"frmE911", "buttE911", "Specials", "E911 Surcharge...", false},
        {"frmOnTime", "buttOnTimeOrLate", "Dates", "On Time or Late...", false},
    };
    const struct {
        bool byMenu;
        Door door;
    } doors[] = {{false, Door::Esc}, {true, Door::CloseBox}, {false, Door::AltF4}, {true, Door::Enter}, {false, Door::Click}};
    for (const auto& win : windows) {
        for (const auto& d : doors) {
            const std::string trace = std::string(win.window) + (d.byMenu ? " by its menu item" : " by its button") +
                                      ", left by " + doorName(d.door);
            SCOPED_TRACE(trace);
            const QStringList rowBefore = clientRow();
            const QByteArray bookBefore = returnBytes();
            bool done = false;
            onWindow(QLatin1String(win.window), [&](QWidget* w) {
                leaveBy(w, d.door, button(w, QStringLiteral("OK")), true);
                done = true;
            });
            openBy(d.byMenu, QLatin1String(win.menu), QLatin1String(win.item), win.button);
            ASSERT_TRUE(waitFor([&] { return done; }));
            expectBackInTheReturn(trace);
            if (!throughOk(d.door)) {
                EXPECT_EQ(clientRow(), rowBefore) << "a door that writes nothing changed the client's row";
                if (!win.loadWrites) {
                    EXPECT_TRUE(returnBytes() == bookBefore) << "a door that writes nothing changed the return";
                }
            }
        }
    }
}

}  // namespace
}  // namespace vesk::test
