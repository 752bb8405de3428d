// The program ended (SIGKILL) while the transmitter it started is still sending: the transmitter
// lives on in its own process group, and the program started again before it ends keeps the
// transmission's note, so the late receipt becomes the pending marker, never an acknowledgement reply.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "EFileScenarios.h"
#include "WriteScenarios.h"
#include "platform/Process.h"
#include "support/TestFolder.h"
#include "support/gateway/TestGateway.h"

namespace vesk::test {
namespace {

bool waitUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QThread::msleep(10);
    }
    return true;
}

int runProgramChild(const QString& mode, const QString& root) {
    QProcess child;
    child.start(QStringLiteral(VESK_WRITE_CHILD), {mode, QStringLiteral("late"), root});
    EXPECT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    return child.exitCode();
}

// The program is killed while its transmitter waits for the gateway; the transmitter then leaves its
// receipt, or ends without one (a reply cut off). Either way the gateway may have the return: the
// pending marker was in place before the request went out, stays while the transmitter works on, and
// is kept by the next start, which lets the receipt go unread.
TEST(TransmitterOutlivesProgram, ItsLateReceiptBecomesThePendingMarkerAfterARestart) {
    for (const bool receipt : {true, false}) {
        SCOPED_TRACE(receipt ? "a late receipt" : "no receipt");
        TestFolder folder;
        const ScenarioFolders f(folder.file("work"));
        const QString program = f.program() + "/";
        const QString marker = f.dataA() + acmeMarker("ST-1");
        ASSERT_EQ(runProgramChild("prepare", f.root), 0);
        // Whatever happens below, the stand-in transmitter gets its answer and ends.
        struct Answer {
            QString go;
            ~Answer() {
                QFile file(go);
                (void)file.open(QIODevice::WriteOnly);
            }
        } answer{program + "go"};

        // The program sends the ST-1 and is killed while the transmitter waits for the gateway.
        QProcess sending;
        sending.start(QStringLiteral(VESK_WRITE_CHILD), {"run", "late", f.root});
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(program + "started"); })) << "the transmitter never started";
        sending.kill();
        ASSERT_TRUE(sending.waitForFinished(60000));

        // Started again while the transmitter is still at work: the note and the marker stay.
        ASSERT_EQ(runProgramChild("recover", f.root), 0);
        EXPECT_TRUE(QFile::exists(program + "Transmitting.txt"));
        EXPECT_TRUE(QFile::exists(marker));

        // The gateway answers, or the reply breaks off; the transmitter ends.
        if (!receipt) {
            ASSERT_TRUE(QFile(program + "noreceipt").open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QFile(answer.go).open(QIODevice::WriteOnly));
        ASSERT_TRUE(waitUntil([&] { return !lockFileHeld(program + "Carrowind.lck"); })) << "the transmitter never ended";
        EXPECT_EQ(QFile::exists(program + "Response.ack"), receipt);

        // The next start keeps the sent e-file as the pending marker, and a receipt goes unread.
        ASSERT_EQ(runProgramChild("recover", f.root), 0);
        QFile kept(marker);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "no pending marker";
        EXPECT_EQ(kept.readAll(), sampleEFile("ST-1"));
        EXPECT_FALSE(QFile::exists(program + "Response.ack"));
        EXPECT_FALSE(QFile::exists(program + "Transmitting.txt"));
        EXPECT_FALSE(QFile::exists(f.home() + "/temp_eFile/STeFile.TXT"));
    }
}

}  // namespace
}  // namespace vesk::test
