// The main window of the running program on a real X display, driven by mouse clicks and typed keys
// on its widgets, with the program's own message boxes answered as a preparer answers them: the
// client check drops the pick list down; a return the printer refuses is not recorded as printed;
// while a return's e-files are sent the window is out of reach, so the pending marker and the print
// are those of the return sent.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "controls/PickCombo.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/TransmitterRun.h"
#include "efile/TransmitterStage.h"
#include "platform/Paths.h"
#include "screen/ProgramScreenTest.h"
#include "support/ClientDatabase.h"
#include "support/Fakes.h"
#include "support/StagedFiles.h"
#include "support/gateway/TestGateway.h"
#include "worksheet/MainView.h"
#include "worksheet/YtdSummary.h"
#include "worksheet/windows/frmMain.h"

namespace vesk::test {
namespace {

// Runs the event loop until `done` or `ms` pass; true when done.
bool waitFor(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QTest::qWait(20);
    return done();
}

// The client the program has picked (the current row of its client recordset).
QString pickedClient() {
    const dao::Recordset* rs = clientHandles().rsClient;
    return rs && rs->hasCurrent() ? rs->value(QStringLiteral("ClientName")).toString() : QString();
}

// Answers each message box of the program as the user does, with a click on a button (the one
// `choose` names for its title, else its default), and keeps "title|text" of each; a status window
// with an OK button ("Return Received") is answered with it. A box is answered once it is on the
// screen, and clicked again while it stays there (a click a loaded machine lost); each is kept once.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<QMessageBox::StandardButton(const QString&)> choose = {})
        : choose_(std::move(choose)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(50);
    }
    QStringList titles() const {
        QStringList t;
        for (const QString& b : boxes) t << b.section(QLatin1Char('|'), 0, 0);
        return t;
    }
    QStringList boxes;

private:
    struct Seen {
        QPointer<QWidget> window;
        QElapsedTimer clicked;
    };
    static constexpr int kClickAgainMs = 1500;

    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->windowHandle() || !modal->windowHandle()->isExposed()) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        QAbstractButton* button = nullptr;
        if (box) {
            button = choose_ ? box->button(choose_(box->windowTitle())) : nullptr;
            if (!button) button = box->defaultButton();
            if (!button) button = box->buttons().value(0);
        } else {
            button = modal->findChild<QPushButton*>(QStringLiteral("OKButton"));
        }
        if (!button || !button->isVisible() || !button->isEnabled()) return;
        Seen* seen = nullptr;
        for (Seen& s : seen_)
            if (s.window == modal) seen = &s;
        if (!seen) {
            seen_.append(Seen{modal, QElapsedTimer()});
            seen = &seen_.last();
            boxes << modal->windowTitle() + QLatin1Char('|') + (box ? box->text() : QString());
        }
        if (seen->clicked.isValid() && seen->clicked.elapsed() < kClickAgainMs) return;
        seen->clicked.start();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::function<QMessageBox::StandardButton(const QString&)> choose_;
    QTimer timer_;
    QList<Seen> seen_;
};

class MainWindowScreenTest : public ProgramScreenTest {
protected:
    dao::Database& clients() {
        if (!db_) db_ = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        return *db_;
    }
    void beforeStart() override {
        auto db = dao::Database::open(fixedPaths().defaultDataFolder + QStringLiteral("vesk_il.cdb"));
        ASSERT_TRUE(db);
        for (const QVariantMap& c : clientsBeforeStart()) addClient(*db, c);
    }
    virtual QList<QVariantMap> clientsBeforeStart() { return {sampleClient(QStringLiteral("Acme Foods"))}; }

    frmMain& window() { return *qobject_cast<frmMain*>(main); }
    // Picks a client as the preparer does: a click into the list's text, the name typed, Tab.
    void pick(const QString& name) {
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        QLineEdit* edit = window().fpCombo1->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The print's overlays and converter beside the program, as the build stages them.
    void stagePrinting() {
        for (const QString& name : QDir(stagedFile(QString())).entryList({"*.pcl", "*.PCL"}, QDir::Files))
            ASSERT_TRUE(QFile::link(stagedFile(name), folder.file("program/" + name))) << name.toStdString();
        ASSERT_TRUE(QFile::link(stagedFile("pcltopdf"), folder.file("program/pcltopdf")));
    }
    QStringList archived() const {
        return QDir(gbl().gblArchiveYearPath).entryList(QDir::Files);
    }

    std::unique_ptr<dao::Database> db_;
};

TEST_F(MainWindowScreenTest, TheClientCheckDropsThePickListDown) {
    BoxAnswerer boxes;
    QTest::mouseClick(window().buttPrint, Qt::LeftButton);
    EXPECT_EQ(boxes.titles().join('|').toStdString(), "No Current Client/Return");
    // The message box has gone; the window manager gives the main window back its activation.
    ASSERT_TRUE(waitFor([this] { return window().fpCombo1->isDroppedDown(); }, 20000));
    QTest::qWait(300);
    EXPECT_TRUE(window().fpCombo1->isDroppedDown()) << "the list stays down for the pick";
    QTest::keyClick(window().fpCombo1->listView(), Qt::Key_Escape);
    EXPECT_FALSE(window().fpCombo1->isDroppedDown());
}

class RefusedPrintScreenTest : public MainWindowScreenTest {
protected:
    QList<QVariantMap> clientsBeforeStart() override {
        return {sampleClient(QStringLiteral("Paper Goods"), {{"FilingType", "Paper"}, {"TypeOfPmt", "Check"}})};
    }
};

TEST_F(RefusedPrintScreenTest, AReturnThePrinterRefusesIsNotRecordedAsPrinted) {
    stagePrinting();
    BoxAnswerer boxes;
    pick(QStringLiteral("Paper Goods"));
    ASSERT_TRUE(waitFor([] { return pickedClient() == QLatin1String("Paper Goods"); }))
        << boxes.boxes.join('\n').toStdString() << window().fpCombo1->text().toStdString();
    Globals& g = gbl();
    g.gblPrintMethod = QStringLiteral("PCL");
    g.gblPrinterName = QStringLiteral("no-such-printer");
    g.gblPausePrint = 1;
    boxes.boxes.clear();

    QTest::mouseClick(window().buttPrint, Qt::LeftButton);

    // The printer's message, and no request to refeed a front that never printed.
    EXPECT_EQ(boxes.titles().join('|').toStdString(), "Printer Problem") << boxes.boxes.join('\n').toStdString();
    EXPECT_TRUE(archived().isEmpty()) << archived().join(' ').toStdString();
    EXPECT_TRUE(readYtdRows(clients(), QStringLiteral("Paper Goods")).empty());
    auto row = clients().openDynaset(QStringLiteral("SELECT DateOfCurrentRet FROM Client WHERE ClientName = 'Paper Goods'"));
    ASSERT_TRUE(row->hasCurrent());
    EXPECT_TRUE(row->value(QStringLiteral("DateOfCurrentRet")).toString().isEmpty());
}

class EFileWaitScreenTest : public MainWindowScreenTest {
protected:
    QList<QVariantMap> clientsBeforeStart() override {
        return {sampleClient(QStringLiteral("Alpha Foods"), {{"IBTNo", "11112222"}, {"TypeOfPmt", "EFT"}}),
                sampleClient(QStringLiteral("Beta Hardware"), {{"IBTNo", "33334444"}, {"TypeOfPmt", "EFT"}})};
    }
    void beforeStart() override {
        MainWindowScreenTest::beforeStart();
        stageTransmitter(folder, gateway, clock.clock, &limitMs);
        gateway.writeTransmitterSettings(folder.programFolder(), 0, 15);  // room for a busy machine
    }
    FixedClockScope clock{QDateTime(QDate(2021, 7, 15), QTime(10, 30))};  // the June return is due
    TestGateway gateway{"T1234", "SECRET"};
    int limitMs = 20000;
};

TEST_F(EFileWaitScreenTest, TheWindowIsOutOfReachWhileTheReturnIsSent) {
    stagePrinting();
    RecordingShell shell;  // the PDF viewer
    BoxAnswerer boxes([](const QString&) { return QMessageBox::Yes; });
    pick(QStringLiteral("Alpha Foods"));
    ASSERT_TRUE(waitFor([] { return pickedClient() == QLatin1String("Alpha Foods"); }))
        << boxes.boxes.join('\n').toStdString() << window().fpCombo1->text().toStdString();
    Globals& g = gbl();
    g.gblETIN = "T1234";
    g.gblEFIN = "123456";
    g.gblEFilePassword = "SECRET";
    g.gblEFilePreparerName = QStringLiteral("Able Tax Service").leftJustified(30);
    g.gblEFilePreparerPhone = "2175550100";
    g.gblPrintMethod = "PDF";
    g.gblNoPreview = "1";
    // The due date as the e-file check reads it.
    g.gblDueDateText = "07/20/2021";
    boxes.boxes.clear();

    // While the transmitter works, the preparer tries to pick the other client.
    bool tried = false, pickListOpen = true;
    clock.clock.onSleep = [&](int) {
        if (!tried) {
            tried = true;
            pickListOpen = window().fpCombo1->isEnabled();
            QTest::qWait(200);  // the held window repainted
            const QImage held = XScreen::instance().grab(main);
            keepScreenshot(held, QStringLiteral("frmMain-sending-%1dpi").arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
            EXPECT_LT(blackShare(held), 0.2);
            pick(QStringLiteral("Beta Hardware"));
        }
        QElapsedTimer t;
        t.start();
        while (efile::runningTransmitter() && !efile::runningTransmitter()->ended() && t.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    QTest::mouseClick(window().butt_eFileThisNow, Qt::LeftButton);

    ASSERT_TRUE(tried) << boxes.boxes.join('\n').toStdString();
    EXPECT_FALSE(pickListOpen);
    EXPECT_EQ(gateway.receivedEFiles("T1234").size(), 1u);
    EXPECT_EQ(pickedClient().toStdString(), "Alpha Foods");
    const QStringList pending = QDir(g.gblDataPath).entryList({"*.efr"}, QDir::Files);
    EXPECT_EQ(pending.join('|').toStdString(), "Alpha Foods 11112222 20210630 ST-1.efr");
    EXPECT_EQ(archived().join('|').toStdString(), "Alpha Foods JUN 2021.PDF");
    EXPECT_EQ(readYtdRows(clients(), QStringLiteral("Alpha Foods")).size(), 1u);
    EXPECT_TRUE(readYtdRows(clients(), QStringLiteral("Beta Hardware")).empty());
    // The window in reach again.
    EXPECT_TRUE(window().fpCombo1->isEnabled());
    EXPECT_TRUE(window().butt_eFileThisNow->isEnabled());
    EXPECT_TRUE(window().menuItem(QStringLiteral("mnuFileOpen"))->isEnabled());
}

}  // namespace
}  // namespace vesk::test
