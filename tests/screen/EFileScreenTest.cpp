// The e-file road on a real X display: a multi-site client's consolidated return e-filed from the
// ST-2 home window through the real transmitter to the local gateway, with the program's own status
// windows; each window is read from the screen while it is up (at 96 and at 120 dpi).
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include "core/Databases.h"
#include "core/Globals.h"
#include "efile/TransmitterRun.h"
#include "efile/TransmitterStage.h"
#include "multisite/SiteDesk.h"
#include "multisite/windows/frmST2_Home.h"
#include "support/ProgramFolder.h"
#include "support/XScreen.h"
#include "support/gateway/TestGateway.h"
#include "worksheet/MainView.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ClientHeaderCells.h"

namespace vesk::test {
namespace {

using EFileScreenTest = ScreenTest;

TEST_F(EFileScreenTest, HomeWindowSendsWithItsStatusWindowsOnScreen) {
    SiteDesk desk;
    desk.addSite({"Avenue", "016-0001-1", "002", "CHICAGO", "XRDCH.X"});
    desk.addSite({"Bridge", "002-0008-5", "003", "TAMMS", "XRDO.X"});
    desk.setSiteFields("Avenue", {{"ST1_1", 1000}});
    desk.setSiteFields("Bridge", {{"ST1_1", 500}});
    desk.openClient();
    putText(desk.home, ClientHeaderCells::ClientPhone, "(217)555-0199");  // as the client setup stores it
    TestGateway gateway{"T1234", "SECRET"};
    int limitMs = 20000;
    stageTransmitter(desk.folder, gateway, desk.clock.clock, &limitMs);
    gateway.writeTransmitterSettings(desk.folder.programFolder(), 0, 15);  // room for a busy machine
    // The waits' steps keep the windows painting while the transmitter works.
    desk.clock.clock.onSleep = [](int) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 600 || (efile::runningTransmitter() && !efile::runningTransmitter()->ended() &&
                                     t.elapsed() < 20000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    SiteDesk::useEFileSettings();

    programWindowHost();  // the program's status windows
    // The desk's client, not the program's databases.
    setClientHandlesSource([&desk] { return ClientHandles{desk.db.get(), desk.rsClient.get(), desk.rsClientList.get()}; });
    ScriptedMessageBoxes boxes;
    RecordingShell shell;
    boxes.answer(vbYes);
    frmST2_Home home(desk.returns, *desk.db);
    home.show();
    const QString dpi = QString::number(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
    QStringList read;
    const int windows = grabWhenShown(
        [&home] { home.buttEFileThisNow->click(); },
        [](QWidget* w) { return w->objectName().startsWith(QLatin1String("frm_eFile")); },
        [&](QWidget* w, const QImage& shot) {
            read << w->objectName();
            keepScreenshot(shot, QStringLiteral("%1-sending-%2dpi").arg(w->objectName(), dpi));
            EXPECT_LT(blackShare(shot), 0.2) << w->objectName().toStdString();
            if (w->objectName() == QLatin1String("frm_eFileTransmitFailed")) w->close();
            if (w->objectName() == QLatin1String("frm_eFileReceived")) {
                // The home window behind it, its commands out of reach while the e-files go.
                const QImage behind = XScreen::instance().grab(&home);
                keepScreenshot(behind, QStringLiteral("frmST2_Home-sending-%1dpi").arg(dpi));
                EXPECT_LT(blackShare(behind), 0.2);
                EXPECT_FALSE(home.buttEFileThisNow->isEnabled());
                w->close();
            }
        });
    // The waiting window is read when its wait lasts long enough to settle; the receipt always is.
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.last(), "frm_eFileReceived") << read.join(' ').toStdString();
    EXPECT_EQ(windows, read.size());
    EXPECT_EQ(gateway.receivedEFiles("T1234").size(), 1u);
    EXPECT_TRUE(home.buttEFileThisNow->isEnabled());
    QTest::qWait(500);  // the window repainted with its commands in reach again
    const QImage after = XScreen::instance().grab(&home);
    keepScreenshot(after, QStringLiteral("frmST2_Home-after-%1dpi").arg(dpi));
    EXPECT_LT(blackShare(after), 0.2);
    home.Command22->click();
    // The program's own client handles again.
    setClientHandlesSource([] {
        OpenDatabaseHandles& d = databases();
        return ClientHandles{d.dbClients.get(), d.rsClient.get(), d.rsClientList.get()};
    });
    programWindowHost();
}

}  // namespace
}  // namespace vesk::test
