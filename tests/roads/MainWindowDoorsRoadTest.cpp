// The doors of the main window, Settings and print preview, one table per window: every way in and out
// a preparer has, and after each row what a preparer would check (the client rows and every file of
// the data and PDF folders byte for byte, the return on screen, the windows open, the focus).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "core/Settings.h"
#include "platform/WindowHost.h"
#include "roads/MainDoorKit.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

class MainDoorsRoad : public RoadTest {
protected:
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    controls::PickCombo* pickList() const { return child<controls::PickCombo>(main, QStringLiteral("fpCombo1")); }
    QString shownClient() const { return cellText(*returnView()->workbook(), ClientHeaderCells::ClientName); }
    QString shownReceipts() const { return cellText(*returnView()->workbook(), TotReceipts); }
    bool shows(const QString& client) const { return waitFor([&] { return shownClient() == client; }, 10000); }

    // Typed into the pick list, as a preparer types a name after a click into it.
    void typeInPickList(const QString& typed) {
        QLineEdit* edit = pickList()->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        ASSERT_TRUE(waitFor([edit] { return edit->hasFocus(); }));
        type(typed);
    }
    // The pick list's arrow clicked, then the row `row` of the list that drops down.
    void pickFromDroppedList(int row) {
        click(pickList());
        QAbstractItemView* list = nullptr;
        ASSERT_TRUE(waitFor([&list] {
            QWidget* popup = QApplication::activePopupWidget();
            list = popup ? popup->findChild<QAbstractItemView*>() : nullptr;
            return list && list->isVisible();
        })) << "the list did not drop down";
        const QRect r = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Acme set up, picked, and 1,234 typed as its total receipts.
    void acmeWithReceipts() {
        setUpClient(acmeOnPaper);
        typeInPickList(QStringLiteral("Acm"));
        key(Qt::Key_Tab);
        ASSERT_TRUE(shows(QStringLiteral("Acme Foods")));
        enterInCell(returnView(), TotReceipts, QStringLiteral("1234"));
    }
    // After a way out of a window opened over Acme's return: the return as it was, the main window alone
    // on the screen with its sheet focused, nothing changed on disk since `before`.
    void expectAcmesReturnBack(const DiskState& before, const QString& focus = QStringLiteral("frmMain.F1Book1")) {
        EXPECT_EQ(shownClient(), "Acme Foods");
        EXPECT_EQ(shownReceipts(), "1,234.00");
        EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }, 5000))
            << shownWindows().join(' ').toStdString();
        // No name given: any widget of the main window.
        EXPECT_TRUE(waitFor([this, &focus] {
            QWidget* w = QApplication::focusWidget();
            return focus.isEmpty() ? w && w->window() == main : focusedControl() == focus;
        }, 5000)) << focusedControl().toStdString();
        const DiskState after = diskState();
        EXPECT_TRUE(after == before) << changes(before, after).toStdString();
    }

    // Two monthly clients, Acme and Beta, set up through the client setup window.
    void setUpTwoClients() {
        setUpClient(acmeOnPaper);
        setUpClient(betaOnPaper);
    }

    // Acme as the other roads set it up, filing on paper; Beta a monthly filer on paper too.
    const NewClient acmeOnPaper = [this] {
        NewClient c = acme;
        c.eFile = false;
        return c;
    }();
    const NewClient betaOnPaper{.name = QStringLiteral("Beta Hardware"),
                                .ibt = QStringLiteral("33334444"),
                                .phone = QStringLiteral("3125550123"),
                                .address = {QStringLiteral("BETA HARDWARE LLC"), QStringLiteral("9 STATE ST"),
                                            QStringLiteral("CHICAGO IL 60602")},
                                .eFile = false};
};

// One row of a door table: what the preparer does, and what the main window holds afterwards.
struct MainDoorRow {
    const char* door;
    std::function<void()> act;
    QString client;           // the return on screen: its client ("" for the template)
    QString receipts;         // its total receipts as shown
    QString focus;            // the widget with the focus
    QStringList boxes;        // the titles and texts of the message boxes the row met, in order (a part of each)
    QStringList newFiles{};   // files the row wrote (their names end so); nothing else on disk changes
};

TEST_F(MainDoorsRoad, EveryPickEndsWithItsClientAndAPickThatFailsEndsItsCommand) {
    setUpTwoClients();
    // Right after client setup closes the focus is in the pick list: a name typed at once goes there.
    EXPECT_TRUE(waitFor([] { return focusedControl() == "frmMain.fpCombo1"; }, 5000)) << focusedControl().toStdString();
    const auto savedAs = [](const QString& client) { return client + QStringLiteral(".CU"); };
    const MainDoorRow rows[] = {
        {"a name typed, then Tab", [&] { typeInPickList(QStringLiteral("Acm")); key(Qt::Key_Tab); },
         QStringLiteral("Acme Foods"), QStringLiteral("0.00"), QStringLiteral("frmMain.F1Book1"), {}},
        {"the arrow keys, then Tab",
         [&] {
             typeInPickList(QString());
             key(Qt::Key_Down);
             key(Qt::Key_Down);
             key(Qt::Key_Tab);
         },
         QStringLiteral("Beta Hardware"), QStringLiteral("0.00"), QStringLiteral("frmMain.F1Book1"), {}},
        {"a row clicked in the dropped list", [&] { pickFromDroppedList(0); }, QStringLiteral("Acme Foods"), QStringLiteral("0.00"),
         QStringLiteral("frmMain.F1Book1"), {}},
        {"a name typed, then at once a click on Save",
         [&] {
             answer(QStringLiteral("Return was sucessfully saved"), QStringLiteral("OK"));
             typeInPickList(QStringLiteral("Bet"));
             click(child(main, QStringLiteral("buttSave")));
         },
         QStringLiteral("Beta Hardware"), QStringLiteral("0.00"), QStringLiteral("frmMain.F1Book1"), {"sucessfully saved"},
         {savedAs(QStringLiteral("Beta Hardware"))}},
        {"a figure typed into Beta's return", [&] { enterInCell(returnView(), TotReceipts, QStringLiteral("700")); },
         QStringLiteral("Beta Hardware"), QStringLiteral("700.00"), QStringLiteral("frmMain.F1Book1"), {}},
        // A name that is no client, then Save: the command ends; Beta's saved return stays as it was.
        {"a name of no client typed, then at once a click on Save",
         [&] {
             answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
             answer(QStringLiteral("Client not found!"), QStringLiteral("OK"));
             typeInPickList(QStringLiteral("Zed"));
             click(child(main, QStringLiteral("buttSave")));
         },
         QStringLiteral("Beta Hardware"), QStringLiteral("700.00"), QStringLiteral("frmMain.F1Book1"),
         {"Save or Lose Changes", "Client not found!"}},
        // Cancel on the save question ends the pick, and the command with it.
        {"a name typed, then at once a click on Save; Cancel on the save question",
         [&] {
             answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("Cancel"));
             typeInPickList(QStringLiteral("Acm"));
             click(child(main, QStringLiteral("buttSave")));
         },
         QStringLiteral("Beta Hardware"), QStringLiteral("700.00"), QString(), {"Save or Lose Changes"}},
        // The menu's Print Return with a name of no client: nothing is printed or archived.
        {"a name of no client typed, then File > Print Return",
         [&] {
             answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("No"));
             answer(QStringLiteral("Client not found!"), QStringLiteral("OK"));
             typeInPickList(QStringLiteral("Zed"));
             chooseMenu(QStringLiteral("File"), QStringLiteral("Print Return"));
         },
         QStringLiteral("Beta Hardware"), QStringLiteral("700.00"), QStringLiteral("frmMain.F1Book1"),
         {"Save or Lose Changes", "Client not found!"}},
    };
    for (const MainDoorRow& row : rows) {
        SCOPED_TRACE(row.door);
        const DiskState before = diskState();
        const qsizetype boxes = boxesSeen().size();
        row.act();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(waitFor([&] { return answersLeft() == 0; }, 10000)) << "boxes that never came";
        EXPECT_TRUE(shows(row.client)) << shownClient().toStdString();
        EXPECT_EQ(shownReceipts(), row.receipts);
        if (!row.focus.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return focusedControl() == row.focus; }, 5000)) << focusedControl().toStdString();
        }
        EXPECT_EQ(shownWindows(), QStringList{"frmMain"});
        const QStringList met = boxesSeen().mid(boxes);
        EXPECT_EQ(met.size(), row.boxes.size()) << met.join(" | ").toStdString();
        for (qsizetype i = 0; i < met.size() && i < row.boxes.size(); ++i) EXPECT_TRUE(met[i].contains(row.boxes[i]));
        DiskState expected = before;
        const DiskState after = diskState();
        for (const QString& name : row.newFiles)
            for (auto it = after.files.begin(); it != after.files.end(); ++it)
                if (it.key().endsWith(QLatin1Char('/') + name)) expected.files.insert(it.key(), it.value());
        EXPECT_TRUE(after == expected) << changes(expected, after).toStdString();
    }
}

// The main window's commands reached by a button, by their menu item and by their shortcut: each
// opens its window over the return, and each way out gives the return back as it was, with the focus.
TEST_F(MainDoorsRoad, CommandsByButtonMenuAndShortcutGiveTheReturnBackAsItWas) {
    acmeWithReceipts();
    if (HasFatalFailure()) return;
    struct Row {
        const char* door;
        QString window;
        std::function<void()> in;
        std::function<void(QWidget*)> out;
    };
    const auto cancel = [](QWidget* w) { click(button(w, QStringLiteral("Cancel"))); };
    const auto escape = [](QWidget*) { key(Qt::Key_Escape); };
    const auto closeByBox = [](QWidget* w) { closeBox(w); };
    const auto byAltF4 = [](QWidget*) { altF4(); };
    const Row rows[] = {
        {"Dates: the button, Cancel", QStringLiteral("frmDates"), [&] { click(child(main, QStringLiteral("buttDates"))); }, cancel},
        {"Dates: the menu, Esc", QStringLiteral("frmDates"),
         [&] { chooseMenu(QStringLiteral("Dates"), QStringLiteral("Liability Period...")); }, escape},
        {"Dates: Ctrl+L, the close box", QStringLiteral("frmDates"), [&] { key(Qt::Key_L, Qt::ControlModifier); }, closeByBox},
        {"Dates: the button, Alt+F4", QStringLiteral("frmDates"), [&] { click(child(main, QStringLiteral("buttDates"))); }, byAltF4},
        {"About: the menu, OK", QStringLiteral("frmAbout"),
         [&] { chooseMenu(QStringLiteral("Help"), QStringLiteral("About Vesk Tax...")); },
         [](QWidget* w) { click(button(w, QStringLiteral("OK"))); }},
        {"About: the menu, the close box", QStringLiteral("frmAbout"),
         [&] { chooseMenu(QStringLiteral("Help"), QStringLiteral("About Vesk Tax...")); }, closeByBox},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door);
        const DiskState before = diskState();
        const qsizetype boxes = boxesSeen().size();
        onWindow(row.window, row.out);
        row.in();
        EXPECT_TRUE(waitFor([&] { return !windowHost().find(row.window); })) << "the window stayed";
        EXPECT_EQ(boxesSeen().mid(boxes), QStringList());
        expectAcmesReturnBack(before);
    }
}

// The main window's own ways out (its close box, Alt+F4, File > Exit) ask about the return's unsaved
// changes first; Cancel keeps the program, its return and the focus as they were.
TEST_F(MainDoorsRoad, TheMainWindowsWaysOutAskFirstAndCancelKeepsEverything) {
    acmeWithReceipts();
    if (HasFatalFailure()) return;
    const std::pair<const char*, std::function<void()>> rows[] = {
        {"the close box", [&] { closeBox(main); }},
        {"Alt+F4", [] { altF4(); }},
        {"File > Exit", [&] { chooseMenu(QStringLiteral("File"), QStringLiteral("Exit")); }},
    };
    for (const auto& [door, out] : rows) {
        SCOPED_TRACE(door);
        const DiskState before = diskState();
        const qsizetype boxes = boxesSeen().size();
        answer(QStringLiteral("Save or Lose Changes"), QStringLiteral("Cancel"));
        out();
        EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }, 10000)) << "nothing asked";
        EXPECT_EQ(boxesSeen().mid(boxes).size(), 1);
        EXPECT_TRUE(main->isVisible());
        // The focus stays in the main window (the sheet, or its menu bar after the question).
        expectAcmesReturnBack(before, QString());
    }
}

// Settings: OK (clicked, or Enter on it once tabbed to) stores what was typed; Cancel, Esc, the close
// box and Alt+F4 store nothing. Each way out gives the main window back with its return and focus.
TEST_F(MainDoorsRoad, SettingsStoresOnlyThroughOK) {
    acmeWithReceipts();
    if (HasFatalFailure()) return;
    const QString settingsFile = folder.programFolder() + QLatin1Char('/') + QLatin1String(kSettingsFileName);
    const auto stored = [&settingsFile] {
        QFile f(settingsFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    // OK by its two ways, Cancel by its two, then the window's own ways out.
    const struct {
        Door door;
        const char* by;  // the button a click or Enter presses
        bool stores;
    } rows[] = {{Door::Click, "OK", true},      {Door::Enter, "OK", true},     {Door::Click, "Cancel", false},
                {Door::Enter, "Cancel", false}, {Door::Esc, "OK", false},      {Door::CloseBox, "OK", false},
                {Door::AltF4, "OK", false}};
    QString last = stored();
    for (qsizetype i = 0; i < qsizetype(std::size(rows)); ++i) {
        const auto& row = rows[i];
        const QString typed = QStringLiteral("Prep Row %1").arg(i + 1);
        SCOPED_TRACE(std::string(doorName(row.door)) + " (" + row.by + ")");
        const DiskState before = diskState();
        onWindow(QStringLiteral("frmSettings"), [&row, typed](QWidget* w) {
            click(child(w, QStringLiteral("ctlPrep1")));
            key(Qt::Key_End);
            key(Qt::Key_Home, Qt::ShiftModifier);
            key(Qt::Key_Delete);
            type(typed);
            leave(w, row.door, button(w, QLatin1String(row.by)));
        });
        // In by the button and by the menu, row by row.
        if (i % 2 == 0) click(child(main, QStringLiteral("buttSettings")));
        else chooseMenu(QStringLiteral("File"), QStringLiteral("Settings/Defaults..."));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmSettings")); })) << "Settings stayed";
        const QString now = stored();
        if (row.stores) {
            EXPECT_TRUE(now.contains(typed)) << now.toStdString();
        } else {
            EXPECT_EQ(now, last);
        }
        last = now;
        expectAcmesReturnBack(before);
    }
}

// Print preview (the PCL print method): Close clicked or pressed with Enter, Esc, the close box and
// Alt+F4 leave it; the main window shows A1:H54 of its return again, with the focus.
TEST_F(MainDoorsRoad, PrintPreviewGivesTheReturnBackByEveryWayOut) {
    acmeWithReceipts();
    if (HasFatalFailure()) return;
    // In by the button, the menu and Ctrl+V, row by row.
    const std::function<void()> waysIn[] = {
        [&] { click(child(main, QStringLiteral("buttPrintPreview"))); },
        [&] { chooseMenu(QStringLiteral("File"), QStringLiteral("Print Preview...")); },
        [&] { key(Qt::Key_V, Qt::ControlModifier); },
    };
    int k = 0;
    for (const Door door : kEveryDoor) {
        SCOPED_TRACE(doorName(door));
        const DiskState before = diskState();
        onWindow(QStringLiteral("frmPrintPreview"), [door](QWidget* w) { leave(w, door, button(w, QStringLiteral("Close"))); });
        waysIn[k++ % 3]();
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frmPrintPreview")); })) << "the preview stayed";
        EXPECT_EQ(returnView()->shownArea(), (book::ShownArea{1, 1, 54, 8}));
        expectAcmesReturnBack(before);
    }
}

}  // namespace
}  // namespace vesk::test
