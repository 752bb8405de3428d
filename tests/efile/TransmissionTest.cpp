// Sending e-files through the real transmitter to the local gateway: the receipt, the pending
// markers, the failures, and the transmitter's end before the next form.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "EFileDesk.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

using efile::EFileForm;

struct FormCase {
    EFileForm form;
    const char* name;
};
const FormCase kForms[] = {{EFileForm::ST1, "ST-1"}, {EFileForm::ST4, "ST-4"}, {EFileForm::ST8, "ST-8"},
                           {EFileForm::ST14, "ST-14"}};

class Transmission : public EFileDesk {};

TEST_F(Transmission, EachFormIsReceivedAndKeptAsAPendingMarker) {
    for (const FormCase& f : kForms) writeWorkFile(f.name, sampleEFile(f.name));
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(efile::TransmitEFile(book, f.form), efile::TransmitOutcome::Received);
        EXPECT_EQ(efile::transmissionState().gblEFileFormType, f.name);
    }
    // The gateway received the four files as written, in order.
    const std::vector<std::string> received = gateway.receivedEFiles(kDeskEtin);
    ASSERT_EQ(received.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(received[i], sampleEFile(kForms[i].name).toStdString());
    // Four markers, each the file sent; the work folder empty; no reply left.
    const QMap<QString, QByteArray> data = filesIn("data");
    for (const FormCase& f : kForms) {
        const QString marker = QStringLiteral("Corner Market 12345678 20210630 %1.efr").arg(f.name);
        EXPECT_EQ(data.value(marker), sampleEFile(f.name)) << marker.toStdString();
        EXPECT_EQ(QFile::permissions(folder.file("data/" + marker)) & 0x0777, 0x0600) << "bank data for the owner only";
    }
    EXPECT_EQ(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(efile::replyFilePath()));
    // Each wait: the waiting window, then the receipt.
    QStringList expected;
    for (int i = 0; i < 4; ++i) expected << "frm_eFileWaiting" << "frm_eFileReceived";
    EXPECT_EQ(host.shownNames(), expected);
    EXPECT_FALSE(host.shown()[0].modal);
    EXPECT_TRUE(host.shown()[1].modal);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

struct FailureCase {
    const char* trace;
    QByteArray transmitter;  // a stand-in script; empty: none in the program folder
};

TEST_F(Transmission, NoReceiptMeansNotFiled) {
    // The transmitter could not run, or said that nothing reached the gateway.
    const QList<FailureCase> cases = {
        {"no transmitter in the program folder", QByteArray()},
        {"a reply left, but the transmitter failed", "#!/bin/sh\ncat >/dev/null\necho late > Response.ack\nexit 1\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.trace);
        QFile::remove(folder.file("program/Carrowind"));
        if (!c.transmitter.isEmpty()) standInTransmitter(c.transmitter);
        writeWorkFile("ST-8", sampleEFile("ST-8"));
        const qsizetype before = host.shown().size();
        EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST8), efile::TransmitOutcome::Failed);
        ASSERT_EQ(host.shown().size(), before + 2);
        EXPECT_EQ(host.shown()[before + 1].name, "frm_eFileTransmitFailed");
        EXPECT_TRUE(host.shown()[before + 1].modal);
        EXPECT_FALSE(filesIn("data").contains("Corner Market 12345678 20210630 ST-8.efr"));
        EXPECT_EQ(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files), QStringList());
        EXPECT_FALSE(QFile::exists(efile::replyFilePath()));
    }
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

struct UnknownCase {
    const char* trace;
    QByteArray transmitter;  // a stand-in script; empty: the real transmitter and the gateway's `reply`
    GatewayReply reply;
};

// An end without a whole receipt that does not say that nothing reached the gateway: the gateway may
// have the return and its debit. It is never told "not filed": the e-file is kept as the pending marker
// (so a second e-file of the return is refused) and the preparer is told to run Get Ack's first.
TEST_F(Transmission, AnEndWithoutAWholeReceiptMayHaveFiled) {
    GatewayReply cut = GatewayReply::shortBody("RECEIVED", 40);
    const QList<UnknownCase> cases = {
        {"the receipt comes after the transmitter's time limit", QByteArray(), GatewayReply::silence(Millis(10000))},
        {"the receipt is cut off", QByteArray(), cut},
        {"a server error after the whole e-file went out", QByteArray(),
         GatewayReply::withStatus(500, "Internal Server Error\r\n")},
        {"a web page answered with 200 in place of the receipt", QByteArray(),
         GatewayReply::receipt("\r\n<!DOCTYPE html>\r\n<html><head><title>Service Unavailable</title></head></html>\r\n")},
        {"an empty reply answered with 200", QByteArray(), GatewayReply::receipt("")},
        {"the transmitter says the request went out", "#!/bin/sh\ncat >/dev/null\nexit 3\n", {}},
        {"ended well without a reply", "#!/bin/sh\ncat >/dev/null\nexit 0\n", {}},
        {"killed by a signal after writing its reply", "#!/bin/sh\ncat >/dev/null\necho r > Response.ack\nkill -9 $$\n", {}},
    };
    for (const UnknownCase& c : cases) {
        SCOPED_TRACE(c.trace);
        QFile::remove(folder.file("program/Carrowind"));
        QFile::remove(folder.file("data/Corner Market 12345678 20210630 ST-1.efr"));
        if (c.transmitter.isEmpty()) {
            ASSERT_TRUE(QFile::link(test::stagedFile("Carrowind"), folder.file("program/Carrowind")));
            gateway.writeTransmitterSettings(folder.file("program"), 0, 1);
            gateway.queueReceipt(c.reply);
        } else {
            standInTransmitter(c.transmitter);
        }
        writeWorkFile("ST-1", sampleEFile("ST-1"));
        const qsizetype before = host.shown().size(), boxesBefore = boxes.shown().size();
        boxes.answer(vbOK);
        EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::MayHaveBeenReceived);
        EXPECT_EQ(host.shownNames().mid(before), QStringList{"frm_eFileWaiting"});  // never "Return was not filed!"
        ASSERT_EQ(boxes.shown().size(), boxesBefore + 1);
        const MessageBoxRequest& told = boxes.shown().last();
        EXPECT_EQ(told.title, "eFile May Have Been Received");
        EXPECT_TRUE(told.text.contains("The ST-1 return may have been received")) << told.text.toStdString();
        EXPECT_TRUE(told.text.contains("Run Get Ack's before sending again")) << told.text.toStdString();
        // The e-file sent is the pending marker, its owner's only; nothing is left in the work folder or as a reply.
        EXPECT_EQ(filesIn("data").value("Corner Market 12345678 20210630 ST-1.efr"), sampleEFile("ST-1"));
        EXPECT_EQ(QFile::permissions(folder.file("data/Corner Market 12345678 20210630 ST-1.efr")) & 0x0777, 0x0600);
        EXPECT_EQ(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files), QStringList());
        EXPECT_FALSE(QFile::exists(efile::replyFilePath()));
        EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    }
    EXPECT_EQ(gateway.receivedEFiles(kDeskEtin).size(), 5u);
}

TEST_F(Transmission, GatewayRefusalIsNoReceipt) {
    gbl().gblEFilePassword = "wrong";
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    efile::TransmitEFile(book, EFileForm::ST1);
    EXPECT_EQ(host.shownNames(), QStringList({"frm_eFileWaiting", "frm_eFileTransmitFailed"}));
    EXPECT_EQ(gateway.requests().size(), 1u);
    EXPECT_FALSE(filesIn("data").contains("Corner Market 12345678 20210630 ST-1.efr"));
}

TEST_F(Transmission, AHungTransmitterIsEndedBeforeTheNextFormStarts) {
    // The first form's transmitter never ends by itself; the wait ends it at 20 seconds, so its late
    // reply can never be taken for the receipt of the next form.
    setStepLimitMs(50);
    standInTransmitter("#!/bin/sh\ncat >/dev/null\necho $$ > hung.pid\nsleep 30\necho late > Response.ack\n");
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    boxes.answer(vbOK);
    // Ended at the limit, it may have sent the e-file: it is kept pending, and the preparer told so.
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::MayHaveBeenReceived);
    EXPECT_EQ(steps, 10);  // the whole wait: 2, 4, ... 20 seconds
    EXPECT_EQ(host.shownNames(), QStringList({"frm_eFileWaiting"}));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "eFile May Have Been Received");
    const QByteArray pid = folder.read("program/hung.pid").trimmed();
    ASSERT_FALSE(pid.isEmpty());
    EXPECT_FALSE(QFileInfo::exists("/proc/" + QString::fromLatin1(pid)));  // ended, not left running
    EXPECT_EQ(efile::runningTransmitter(), nullptr);

    ASSERT_TRUE(QFile::remove(folder.file("program/Carrowind")));
    ASSERT_TRUE(QFile::link(test::stagedFile("Carrowind"), folder.file("program/Carrowind")));
    setStepLimitMs(20000);
    writeWorkFile("ST-4", sampleEFile("ST-4"));
    efile::TransmitEFile(book, EFileForm::ST4);
    EXPECT_EQ(host.shownNames().mid(1), QStringList({"frm_eFileWaiting", "frm_eFileReceived"}));
    EXPECT_TRUE(filesIn("data").contains("Corner Market 12345678 20210630 ST-4.efr"));
    EXPECT_EQ(filesIn("data").value("Corner Market 12345678 20210630 ST-1.efr"), sampleEFile("ST-1"));
}

TEST_F(Transmission, TheTransmitterGetsItsFieldsAndTheWindows1252Password) {
    // The home folder (and so the work file's path) holds a blank; the password a character outside ASCII.
    gbl().gblEFilePassword = QString::fromUtf8("caf\xc3\xa9");
    standInTransmitter("#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; cat; echo END; } > started.txt\n"
                       "echo ok > Response.ack\n");
    writeWorkFile("ST-14", sampleEFile("ST-14"));
    efile::TransmitEFile(book, EFileForm::ST14);
    const QList<QByteArray> lines = folder.read("program/started.txt").split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], folder.programFolder().toUtf8());
    EXPECT_EQ(lines[1], "5");
    EXPECT_EQ(lines[2], "[ETIN0001]");
    EXPECT_EQ(lines[3], "[-]");
    EXPECT_EQ(lines[4], "[DocID]");
    EXPECT_EQ(lines[5], "[" + QDir(fixedPaths().eFileWorkFolder).filePath("ST14eFile.TXT").toUtf8() + "]");
    EXPECT_EQ(lines[6], "[0]");
    EXPECT_EQ(lines[7], QByteArray("caf\xe9\r"));
    EXPECT_TRUE(filesIn("data").contains("Corner Market 12345678 20210630 ST-14.efr"));
}

TEST_F(Transmission, MarkerNamesHoldOnlyWhatAFileNameCanAndAPendingReturnIsNotSentAgain) {
    ASSERT_TRUE(FindClient(*rsClient, "A/B Foods: Inc."));
    writeWorkFile("ST-1", "first");
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::Received);
    // The same return again while the first is pending: never a second POST, and the first marker stays.
    writeWorkFile("ST-1", "second");
    boxes.answer(vbOK);
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::NotStarted);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "eFile Pending");
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The ST-1 return was not sent: it is pending already"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(gateway.requests().size(), 1u);
    EXPECT_EQ(filesIn("data").keys().filter(".efr"), QStringList({"A B Foods  Inc. 12345678 20210630 ST-1.efr"}));
    EXPECT_EQ(filesIn("data").value("A B Foods  Inc. 12345678 20210630 ST-1.efr"), "first");
    EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    EXPECT_EQ(efile::pendingMarkerName("x", "1", "2", "ST-1"), "x 1 2 ST-1.efr");
    EXPECT_EQ(efile::markerClientName("a/b\\c:d*e?f\"g<h>i|j\tk"), "a b c d e f g h i j k");
    EXPECT_TRUE(efile::isFitFileName("Joe's Bar & Grill, Inc."));
    EXPECT_FALSE(efile::isFitFileName(".."));
    EXPECT_FALSE(efile::isFitFileName("../x"));
}

// The pending marker is the send's claim on its return: in place, whole, before the request goes out,
// so a program ended at any point of the wait (or while it tells the preparer) leaves it; it goes only
// when the send is known not to have reached the gateway.
TEST_F(Transmission, TheMarkerIsInPlaceBeforeTheRequestGoesOut) {
    const QString marker = dataPath() + "Corner Market 12345678 20210630 ST-4.efr";
    struct Case {
        const char* trace;
        const char* exit;  // the stand-in's end
        efile::TransmitOutcome outcome;
        bool markerAfter;
    };
    const Case cases[] = {
        {"a receipt", "echo RECEIVED > Response.ack\nexit 0", efile::TransmitOutcome::Received, true},
        {"the request went out", "exit 3", efile::TransmitOutcome::MayHaveBeenReceived, true},
        {"nothing reached the gateway", "exit 1", efile::TransmitOutcome::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        QFile::remove(marker);
        QFile::remove(folder.file("program/seen.txt"));
        standInTransmitter("#!/bin/sh\ncat >/dev/null\ncat \"" + marker.toUtf8() + "\" > seen.txt\n" + c.exit + "\n");
        writeWorkFile("ST-4", sampleEFile("ST-4"));
        if (c.outcome == efile::TransmitOutcome::MayHaveBeenReceived) boxes.answer(vbOK);
        EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST4), c.outcome);
        EXPECT_EQ(folder.read("program/seen.txt"), sampleEFile("ST-4"));  // the marker, whole, as it was sent
        EXPECT_EQ(QFile::exists(marker), c.markerAfter);
        EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    }
}

// A program ended while its transmitter waited for the receipt, or while it told the preparer that the
// return may have been received: the next start cannot know how the transmitter ended, so without a
// receipt the return stays pending, and the next send of it is refused.
TEST_F(Transmission, AProgramEndedWithoutTheReceiptLeavesTheReturnPending) {
    const QString marker = dataPath() + "Corner Market 12345678 20210630 ST-1.efr";
    // The killed program's transmitter ended without a receipt: what it left is the note, the e-file and
    // its marker.
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    const QString note = dataPath() + "Corner Market 12345678 20210630 ST-1.efr\n" +
                         QDir(fixedPaths().eFileWorkFolder).filePath("STeFile.TXT") + "\nST-1\n";
    ASSERT_TRUE(writeFileAtomic(efile::transmissionNotePath(), note.toUtf8()));
    ASSERT_TRUE(writeFileAtomic(marker, sampleEFile("ST-1")));
    efile::FinishInterruptedTransmission();
    EXPECT_EQ(filesIn("data").value("Corner Market 12345678 20210630 ST-1.efr"), sampleEFile("ST-1"));
    EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    EXPECT_EQ(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files), QStringList());

    // A web page left as the reply is no receipt either; the marker an older version did not yet keep
    // is made from the e-file.
    QFile::remove(marker);
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    ASSERT_TRUE(writeFileAtomic(efile::transmissionNotePath(), note.toUtf8()));
    ASSERT_TRUE(writeFileAtomic(efile::replyFilePath(), "<html>Service Unavailable</html>\r\n"));
    efile::FinishInterruptedTransmission();
    EXPECT_EQ(filesIn("data").value("Corner Market 12345678 20210630 ST-1.efr"), sampleEFile("ST-1"));
    EXPECT_FALSE(QFile::exists(efile::replyFilePath()));

    writeWorkFile("ST-1", sampleEFile("ST-1"));
    boxes.answer(vbOK);
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::NotStarted);
    EXPECT_TRUE(gateway.requests().empty());
}

// The transmitter's log ends each failure with the connection's own notes: they never stand as its cause.
TEST_F(Transmission, TheFailureNamesWhatFailedNotTheDisconnection) {
    standInTransmitter("#!/bin/sh\ncat >/dev/null\n"
                       "printf 'Connected to 127.0.0.1 port 1\\r\\nHTTP/1.1 200 OK\\r\\nTransfer done\\r\\n"
                       "File transfer failed!\\r\\nError sending data\\r\\nTransfer done\\r\\n"
                       "Disconnected from 127.0.0.1 port 1\\r\\n"
                       "**************** END OF LOG *****************\\r\\n\\r\\n' >> CarrowindLog.txt\nexit 1\n");
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::Failed);
    const QString cause = efile::transmissionState().failureCause;
    EXPECT_TRUE(cause.startsWith("The transmitter Carrowind stopped: File transfer failed! Error sending data."))
        << cause.toStdString();
    EXPECT_FALSE(cause.contains("Disconnected")) << cause.toStdString();
}

TEST_F(Transmission, ASecondTransmissionWaitsForTheFirst) {
    efile::TransmitterRun first;
    standInTransmitter("#!/bin/sh\ncat >/dev/null\nsleep 5\n");
    first.start("DocID", "x");
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    boxes.answer(vbOK);
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::NotStarted);
    EXPECT_EQ(boxes.texts(), QStringList{"Another transmission to IDOR is still under way. The ST-1 return was not sent."});
    EXPECT_TRUE(host.shown().isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(fixedPaths().eFileWorkFolder).filePath("STeFile.TXT")));  // kept for a later send
}

TEST_F(Transmission, ATransmitterAnEarlierRunLeftAtWorkIsWaitedFor) {
    // Started by a run of the program that has ended since: it holds the transmitters' lock, and this
    // program knows nothing else of it.
    ChildProcess earlier;
    ASSERT_TRUE(earlier.start({"/bin/sh", {"-c", "sleep 30"}, folder.programFolder(), {}}, efile::transmitterLockPath()));
    writeWorkFile("ST-1", sampleEFile("ST-1"));
    boxes.answer(vbOK);
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::NotStarted);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("A transmission to IDOR started before the program last ended is still "
                                            "under way.")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_TRUE(QFile::exists(QDir(fixedPaths().eFileWorkFolder).filePath("STeFile.TXT")));

    // Once it has ended, the return goes.
    earlier.kill();
    EXPECT_EQ(efile::TransmitEFile(book, EFileForm::ST1), efile::TransmitOutcome::Received);
    EXPECT_EQ(gateway.receivedEFiles(kDeskEtin).size(), 1u);
}

}  // namespace
}  // namespace vesk::test
