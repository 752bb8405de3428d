// The doors of the start-up question "Get Ack's?" and of the e-file waiting and status windows, in
// tables: every way in and out, and after each row what a preparer checks (the client rows and every
// file of the data and PDF folders byte for byte, the return on screen, the windows open, the focus,
// what reached the gateway). The acknowledgement cycle holds the main window on every road into it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "book/view/BookView.h"
#include "controls/PickCombo.h"
#include "core/Databases.h"
#include "core/Startup.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "roads/MainDoorKit.h"
#include "roads/Road.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

class EFileDoorsRoad : public RoadTest {
protected:
    // Esc, the close box and Alt+F4 tried on a wait that only its own end closes: whether it stayed.
    static bool staysThroughTheCloses(QWidget* w) {
        const QPointer<QWidget> window(w);
        for (const Door door : {Door::Esc, Door::CloseBox, Door::AltF4})
            if (window) leave(w, door);
        QTest::qWait(500);
        return window && window->isVisible();
    }
    book::BookView* returnView() const { return child<book::BookView>(main, QStringLiteral("F1Book1")); }
    QString shownClient() const { return cellText(*returnView()->workbook(), ClientHeaderCells::ClientName); }
    QString dataFolder() const { return fixedPaths().defaultDataFolder; }
    QStringList pendingEFiles() const { return QDir(dataFolder()).entryList({QStringLiteral("*.efr")}, QDir::Files, QDir::Name); }
    int fetchesSoFar() const {
        int n = 0;
        for (const RecordedRequest& r : gateway.requests())
            if (r.header("X-Transmit-ID") != "DocID") ++n;
        return n;
    }

    // A name typed into the pick list after a click into it, then Tab.
    void pickByTyping(const QString& typed) {
        auto* list = child<controls::PickCombo>(main, QStringLiteral("fpCombo1"));
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton, Qt::NoModifier, list->lineEdit()->rect().center());
        ASSERT_TRUE(waitFor([list] { return list->lineEdit()->hasFocus(); }));
        type(typed);
        key(Qt::Key_Tab);
    }

    // The program ends and starts again on the same folders, as a preparer starts it the next day.
    void startAgain() {
        windowHost().unload(QStringLiteral("frmMain"));
        QCoreApplication::processEvents();
        CloseDatabases();
        Main();
        main = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // The e-file settings typed in, Acme set up and its November return e-filed: its ST-1 is pending.
    void eFileAcmeReturn() {
        enterEFileSettings();
        setUpClient(acme);
        pickByTyping(QStringLiteral("Acm"));
        ASSERT_TRUE(waitFor([this] { return shownClient() == "Acme Foods"; }));
        enterInCell(returnView(), TotReceipts, QStringLiteral("10000"));
        answer(QStringLiteral("Are you sure you want to eFile"), QStringLiteral("Yes"));
        onWindow(QStringLiteral("frm_eFileReceived"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        click(child(main, QStringLiteral("butt_eFileThisNow")));
        ASSERT_TRUE(waitFor([this] { return pendingEFiles() == QStringList{kPending}; }))
            << boxesSeen().join(" | ").toStdString();
    }

    // The transmitter run as Get Ack's runs it, its reply left unprocessed in the program folder (as
    // when the program ended before it was processed).
    void leaveAnUnprocessedReply() {
        QProcess carrowind;
        carrowind.setWorkingDirectory(folder.programFolder());
        carrowind.start(folder.programFolder() + QStringLiteral("/Carrowind"),
                        {QStringLiteral("T1234"), QStringLiteral("-"), QStringLiteral("NewAck"), QStringLiteral("Null"),
                         QStringLiteral("0")});
        ASSERT_TRUE(carrowind.waitForStarted());
        carrowind.write("SECRET\r\n");
        carrowind.closeWriteChannel();
        ASSERT_TRUE(waitFor([&carrowind] { return carrowind.state() == QProcess::NotRunning; }));
        ASSERT_TRUE(QFileInfo::exists(folder.programFolder() + QStringLiteral("/Response.ack")))
            << carrowind.readAll().toStdString();
    }

    static inline const QString kPending = QStringLiteral("Acme Foods 12345678 20211130 ST-1.efr");

};

// The files of `after` that `before` lacks all end in `ending` (the replies the cycle archives) or are
// in `alongside` (the archive's index of its replies), and no other file or row changed.
void expectOnlyNew(const DiskState& before, const DiskState& after, const QString& ending, const QString& alongside) {
    DiskState expected = before;
    for (auto it = after.files.begin(); it != after.files.end(); ++it)
        if (!before.files.contains(it.key()) && (it.key().endsWith(ending) || it.key().contains(alongside)))
            expected.files.insert(it.key(), it.value());
    EXPECT_TRUE(after == expected) << changes(expected, after).toStdString();
}

TEST_F(EFileDoorsRoad, EFileNowWithNoClientPickedAsksForOneEvenWithAReplyWaiting) {
    leaveAnUnprocessedReply();
    if (HasFatalFailure()) return;
    const DiskState before = diskState();
    answer(QStringLiteral("Have to pick a client before you can do this"), QStringLiteral("OK"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }));
    EXPECT_EQ(boxesSeen().size(), 1) << boxesSeen().join(" | ").toStdString();
    // The pick list has the focus, dropped down.
    EXPECT_TRUE(waitFor([] { return focusedControl() == "frmMain.fpCombo1"; }, 5000)) << focusedControl().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder.programFolder() + QStringLiteral("/Response.ack")));
    EXPECT_TRUE(diskState() == before) << changes(before, diskState()).toStdString();
}

// "Get Ack's?" at the start, with an e-file pending: Yes runs the cycle with the main window held (no
// pick, no figure, no eFile Now, no Settings while it waits); No, Esc, the close box and Alt+F4 start
// nothing.
// After each the focus is in the pick list, so a name typed at once picks that client.
TEST_F(EFileDoorsRoad, TheStartUpQuestionsDoorsAndTheCycleHoldsTheMainWindow) {
    eFileAcmeReturn();
    if (HasFatalFailure()) return;
    struct Row {
        const char* door;
        std::function<void()> answerIt;
        bool fetches;
    };
    const QString question = QStringLiteral("Get Acknowledgments from IDOR now?");
    const Row rows[] = {
        {"No", [&] { answer(question, QStringLiteral("No")); }, false},
        {"Esc", [&] { answerBy(question, [](QMessageBox*) { key(Qt::Key_Escape); }); }, false},
        {"the close box", [&] { answerBy(question, [](QMessageBox* box) { closeBox(box); }); }, false},
        {"Alt+F4", [&] { answerBy(question, [](QMessageBox*) { altF4(); }); }, false},
        {"Yes", [&] { answer(question, QStringLiteral("Yes")); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.door);
        const DiskState before = diskState();
        const int fetches = fetchesSoFar();
        const qsizetype boxes = boxesSeen().size();
        bool heldWhileWaiting = false, tried = false;
        const auto wholeSteps = clock.onSleep;
        if (row.fetches) {
            // While the wait shows, the preparer reaches for the main window: the wait's steps last
            // until the preparer has tried.
            clock.onSleep = [&tried, wholeSteps](int ms) {
                waitFor([&tried] { return tried || !windowHost().find(QStringLiteral("frm_eFileWaiting2")); }, 15000);
                wholeSteps(ms);
            };
            onWindow(QStringLiteral("frm_eFileWaiting2"), [&heldWhileWaiting, &tried](QWidget*) {
                // The new main window (the start is still under way).
                auto* shown = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
                ASSERT_NE(shown, nullptr);
                auto* list = child<controls::PickCombo>(shown, QStringLiteral("fpCombo1"));
                QAbstractButton* settings = child<QAbstractButton>(shown, QStringLiteral("buttSettings"));
                QAction* settingsItem = nullptr;
                for (QAction* a : shown->findChildren<QAction*>())
                    if (a->objectName() == QLatin1String("mnuFileSettings")) settingsItem = a;
                heldWhileWaiting = list && settings && !list->isEnabled() && !list->lineEdit()->isEnabled() &&
                                   !settings->isEnabled() && settingsItem && !settingsItem->isEnabled() &&
                                   !child<QWidget>(shown, QStringLiteral("F1Book1"))->isEnabled();
                // eFile Now clicked while the fetch waits does nothing.
                click(child(shown, QStringLiteral("butt_eFileThisNow")));
                QTest::qWait(300);
                tried = true;
            });
            onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [](QWidget* w) { click(button(w, QStringLiteral("OK"))); });
        }
        row.answerIt();
        startAgain();
        clock.onSleep = wholeSteps;
        if (HasFatalFailure()) return;
        EXPECT_TRUE(waitFor([this] { return answersLeft() == 0; }, 5000));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")) &&
                                        !windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")); }));
        EXPECT_EQ(fetchesSoFar() - fetches, row.fetches ? 1 : 0);
        if (row.fetches) {
            EXPECT_TRUE(heldWhileWaiting) << "the main window was in reach while the fetch waited";
        }
        EXPECT_EQ(boxesSeen().mid(boxes).size(), 1) << boxesSeen().mid(boxes).join(" | ").toStdString();
        EXPECT_EQ(pendingEFiles(), QStringList{kPending});
        EXPECT_EQ(shownClient(), "");
        EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }, 5000)) << shownWindows().join(' ').toStdString();
        EXPECT_TRUE(waitFor([] { return focusedControl() == "frmMain.fpCombo1"; }, 5000)) << focusedControl().toStdString();
        expectOnlyNew(before, diskState(), QStringLiteral(".ack"), QStringLiteral("/.replies/"));
        // A name typed at once lands in the pick list.
        type(QStringLiteral("Acm"));
        key(Qt::Key_Tab);
        EXPECT_TRUE(waitFor([this] { return shownClient() == "Acme Foods"; }, 10000)) << boxesSeen().mid(boxes).join(" | ").toStdString();
    }
}

// The acknowledgement wait's window has only its Cancel (shown after 4 seconds): Esc, the close box and
// Alt+F4 leave it up and the wait goes on; Enter on Cancel ends the wait. The window that ends the cycle
// ("Finished (or Failed)") is left by OK clicked or pressed with Enter, Esc, the close box or Alt+F4;
// after each the main window is back in reach with its focus.
TEST_F(EFileDoorsRoad, TheAcknowledgementWindowsDoors) {
    enterEFileSettings();
    setUpClient(acme);
    pickByTyping(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return shownClient() == "Acme Foods"; }));

    // The wait: the doors that must not close it, then Enter on Cancel. The fetch is slow (its reply
    // held back); the wait's first 2-second step lasts until it is under way, the second a moment, the
    // later ones until the window has gone.
    {
        const DiskState before = diskState();
        const int fetches = fetchesSoFar();
        gateway.holdNextStateReply();
        const auto wholeSteps = clock.onSleep;
        int steps = 0;
        clock.onSleep = [this, &steps](int) {
            ++steps;
            if (steps == 1) waitFor([this] { return gateway.waitForHeldReply(Millis(0)); });
            else if (steps == 2) waitFor([] { return false; }, 50);
            else waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")); });
        };
        bool stayed = false, enterOnCancel = false, held = false;
        onWindow(QStringLiteral("frm_eFileWaiting2"), [this, &stayed, &enterOnCancel, &held](QWidget* w) {
            auto* offered = new QTimer(w);
            QObject::connect(offered, &QTimer::timeout, w, [this, w, offered, &stayed, &enterOnCancel, &held] {
                auto* cancel = w->findChild<QPushButton*>(QStringLiteral("buttCancel"));
                if (!cancel || !cancel->isVisible() || !cancel->isEnabled()) return;
                offered->stop();
                // Get Ack's holds the main window as the start-up offer does.
                held = !child<QWidget>(main, QStringLiteral("fpCombo1"))->isEnabled() &&
                       !child<QWidget>(main, QStringLiteral("butt_eFileThisNow"))->isEnabled() &&
                       !child<QWidget>(main, QStringLiteral("F1Book1"))->isEnabled();
                stayed = staysThroughTheCloses(w);
                if (!stayed) return;
                enterOnCancel = tabTo(cancel);
                if (enterOnCancel) key(Qt::Key_Return);
            });
            offered->start(20);
        });
        click(child(main, QStringLiteral("buttGetAcks")));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")); }));
        clock.onSleep = wholeSteps;
        gateway.releaseHeldReply();
        EXPECT_TRUE(held) << "the main window was in reach while the fetch waited";
        EXPECT_TRUE(stayed) << "Esc, the close box or Alt+F4 closed the waiting window";
        EXPECT_TRUE(enterOnCancel) << "Cancel never got the focus";
        EXPECT_EQ(steps, 3) << "the wait went on after Cancel";
        EXPECT_EQ(fetchesSoFar() - fetches, 1);
        EXPECT_FALSE(windowHost().find(QStringLiteral("frm_eFileGetAcksFailed"))) << "a cancelled cycle says nothing more";
        EXPECT_TRUE(waitFor([this] { return child<QWidget>(main, QStringLiteral("fpCombo1"))->isEnabled(); }));
        EXPECT_EQ(shownClient(), "");
        EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }, 5000)) << shownWindows().join(' ').toStdString();
        EXPECT_TRUE(diskState() == before) << changes(before, diskState()).toStdString();
    }

    for (const Door door : kEveryDoor) {
        SCOPED_TRACE(doorName(door));
        const DiskState before = diskState();
        const qsizetype boxes = boxesSeen().size();
        onWindow(QStringLiteral("frm_eFileGetAcksFailed"), [door](QWidget* w) { leave(w, door, button(w, QStringLiteral("OK"))); });
        click(child(main, QStringLiteral("buttGetAcks")));
        EXPECT_TRUE(waitFor([] { return !windowHost().find(QStringLiteral("frm_eFileWaiting2")) &&
                                        !windowHost().find(QStringLiteral("frm_eFileGetAcksFailed")); }))
            << "the window stayed";
        EXPECT_TRUE(waitFor([this] { return child<QWidget>(main, QStringLiteral("fpCombo1"))->isEnabled(); }));
        EXPECT_EQ(shownClient(), "");
        EXPECT_EQ(boxesSeen().mid(boxes), QStringList());
        EXPECT_TRUE(waitFor([] { return shownWindows() == QStringList{"frmMain"}; }, 5000)) << shownWindows().join(' ').toStdString();
        EXPECT_TRUE(waitFor([] { return QApplication::activeWindow() && QApplication::activeWindow()->objectName() == "frmMain"; }, 5000));
        expectOnlyNew(before, diskState(), QStringLiteral(".ack"), QStringLiteral("/.replies/"));
    }
}

// A send of a quarterly return with its ST-4, ST-8 and ST-14: the wait for the ST-1's receipt is left up
// by Esc, the close box and Alt+F4 (only the receipt or the time limit ends it); the four "Return
// Received" windows are left by Enter on OK, Esc, the close box and Alt+F4, and each form is kept as
// pending all the same. The return is printed as filed; the focus is back on it.
TEST_F(EFileDoorsRoad, TheSendsWaitingAndReceivedWindowsDoors) {
    enterEFileSettings();
    NewClient quarterly = acme;
    quarterly.frequency = QStringLiteral("Quarterly");
    setUpClient(quarterly);
    pickByTyping(QStringLiteral("Acm"));
    ASSERT_TRUE(waitFor([this] { return shownClient() == "Acme Foods"; }));
    enterInCell(returnView(), TotReceipts, QStringLiteral("20000"));
    enterCompanionReturns();
    const DiskState before = diskState();
    const qsizetype boxes = boxesSeen().size();

    GatewayReply slow = GatewayReply::receipt("RECEIVED\r\n");
    slow.holdMidBody = true;
    gateway.queueReceipt(slow);
    bool waitStayed = false;
    onWindow(QStringLiteral("frm_eFileWaiting"), [this, &waitStayed](QWidget* w) {
        EXPECT_TRUE(gateway.waitForHeldReply(Millis(15000)));
        waitStayed = staysThroughTheCloses(w);
        gateway.releaseHeldReply();
    });
    // One door for each form's window, in the order the forms are sent.
    QStringList left;
    for (const Door door : {Door::Enter, Door::Esc, Door::CloseBox, Door::AltF4})
        onWindow(QStringLiteral("frm_eFileReceived"), [door, &left](QWidget* w) {
            const QPointer<QWidget> window(w);
            leave(w, door, button(w, QStringLiteral("OK")));
            if (waitFor([&window] { return !window || !window->isVisible(); }, 5000)) left << QLatin1String(doorName(door));
            else click(button(window, QStringLiteral("OK")));
        });
    answer(QStringLiteral("Transmit Return?"), QStringLiteral("Yes"));
    click(child(main, QStringLiteral("butt_eFileThisNow")));
    ASSERT_TRUE(waitFor([this] { return answersLeft() == 0 && shownWindows() == QStringList{"frmMain"}; }, 60000))
        << shownWindows().join(' ').toStdString() << " | " << boxesSeen().join(" | ").toStdString();
    EXPECT_TRUE(waitStayed) << "Esc, the close box or Alt+F4 closed the wait for the receipt";
    EXPECT_EQ(left, QStringList({"Enter on the focused button", "Esc", "the close box", "Alt+F4"}));
    EXPECT_EQ(gateway.receivedEFiles("T1234").size(), 4u);
    EXPECT_EQ(pendingEFiles(), QStringList({"Acme Foods 12345678 20210930 ST-1.efr", "Acme Foods 12345678 20210930 ST-14.efr",
                                            "Acme Foods 12345678 20210930 ST-4.efr", "Acme Foods 12345678 20210930 ST-8.efr"}));
    EXPECT_EQ(documentsShown().size(), 1) << "the return is printed as filed";
    EXPECT_EQ(shownClient(), "Acme Foods");
    EXPECT_TRUE(waitFor([] { return focusedControl() == "frmMain.F1Book1"; }, 5000)) << focusedControl().toStdString();
    EXPECT_EQ(boxesSeen().mid(boxes).size(), 1) << boxesSeen().mid(boxes).join(" | ").toStdString();
    // What the send wrote: the four pending forms, the return saved as filed, the print's job and PDF
    // and the PDF's archive copy.
    DiskState expected = before;
    const DiskState after = diskState();
    const QStringList written = {QStringLiteral(".efr"), QStringLiteral("/Acme Foods.CU"), QStringLiteral(".PDF"),
                                 QStringLiteral("/VTPDF.job"), QStringLiteral("/VTPDF.pdf")};
    for (auto it = after.files.begin(); it != after.files.end(); ++it)
        for (const QString& ending : written)
            if (!before.files.contains(it.key()) && it.key().endsWith(ending)) expected.files.insert(it.key(), it.value());
    EXPECT_TRUE(after == expected) << changes(expected, after).toStdString();
}

}  // namespace
}  // namespace vesk::test
