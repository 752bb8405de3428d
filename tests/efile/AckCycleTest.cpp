// The acknowledgement cycle against the local gateway playing the state's service, with the real
// transmitter: fetch, process, fetch again until nothing is new; the refusals before a fetch; a reply
// left over and a batch fetched again after an interrupted processing; Cancel.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>

#include "EFileDesk.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "efile/AckCycle.h"
#include "efile/AckProcessing.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"

namespace vesk::test {
namespace {

using efile::EFileForm;

const QString kMarker = QStringLiteral("Corner Market 12345678 20210630 %1.efr");

class AckCycle : public EFileDesk {
protected:
    void SetUp() override {
        EFileDesk::SetUp();
        efile::ackHooks().refillClientPickList = [this] { ++refills; };
    }
    // Sends the forms as the e-file command does, so the gateway knows them and the markers exist.
    void send(std::initializer_list<std::pair<EFileForm, const char*>> forms) {
        for (const auto& [form, name] : forms) {
            writeWorkFile(name, sampleEFile(name));
            efile::TransmitEFile(book, form);
        }
        mark = host.shown().size();
    }
    QStringList shownSinceMark() const { return host.shownNames().mid(mark); }
    QStringList fetches() const {
        QStringList ids;
        for (const RecordedRequest& r : gateway.requests()) {
            const QString id = QString::fromStdString(r.header("X-Transmit-ID"));
            if (id != "DocID") ids << id;
        }
        return ids;
    }
    void scriptBatch() {
        ScriptedAck st1{"ST-1", 'A', "CONF0000000001"};
        st1.debitConfirmation = "PAY00000000001";
        gateway.scriptAcks(kDeskEtin, {st1, {"ST-4", 'E', "CONF0000000004", "E00123"}, {"ST-8", 'R', "", "R00456"}});
    }
    static QMap<QString, QByteArray> withoutAckCopies(QMap<QString, QByteArray> files) {
        for (const QString& k : files.keys())
            if (k.endsWith(".ack")) files.remove(k);
        return files;
    }
    // The next Get Ack's asks for a batch handed out before again and files the ST-1 as accepted.
    void expectTheBatchFetchedAgainAndFiled() {
        mark = host.shown().size();
        efile::RunAcknowledgementCycle(book);
        EXPECT_EQ(fetches(), QStringList({"NewAck", "LastAck", "NewAck"}));
        EXPECT_TRUE(filesIn("data/Archived Returns/2021 Returns").contains(kMarker.arg("ST-1")));
        EXPECT_FALSE(filesIn("data").contains(kMarker.arg("ST-1")));
        EXPECT_EQ(printedTitles.size(), 1);
        EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
    }
    int refills = 0;
    qsizetype mark = 0;
};

TEST_F(AckCycle, FetchesUntilNothingIsNewAndEndsWithTheFinishedWindow) {
    send({{EFileForm::ST1, "ST-1"}, {EFileForm::ST4, "ST-4"}, {EFileForm::ST8, "ST-8"}, {EFileForm::ST14, "ST-14"}});
    scriptBatch();
    ASSERT_TRUE(FindClient(*rsClient, kDeskClient));
    efile::RunAcknowledgementCycle(book);

    EXPECT_EQ(fetches(), QStringList({"NewAck", "NewAck"}));
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
    EXPECT_TRUE(host.shown().last().modal);
    EXPECT_EQ(refills, 1);
    EXPECT_FALSE(clientIsPicked());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(printedTitles.size(), 3);
    const QMap<QString, QByteArray> data = filesIn("data");
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    EXPECT_TRUE(archive.contains(kMarker.arg("ST-1")));
    EXPECT_TRUE(archive.contains(kMarker.arg("ST-4")));
    EXPECT_TRUE(data.contains(kMarker.arg("ST-8") + "REJECTED"));
    EXPECT_TRUE(data.contains(kMarker.arg("ST-14")));
    EXPECT_EQ(archive.keys().filter(".cfm").size(), 3);
    EXPECT_EQ(archive.keys().filter(".ack").size(), 2);  // the batch, and the empty reply of the last fetch
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), "06/30/2021");
    EXPECT_FALSE(gbl().gblEFileWaitCancel);

    // Get Ack's again: nothing new, one fetch, the finished window, nothing changed.
    mark = host.shown().size();
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(fetches(), QStringList({"NewAck", "NewAck", "NewAck"}));
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
    EXPECT_EQ(filesIn("data"), data);
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns"), archive);
}

TEST_F(AckCycle, RefusesBeforeFetchingWhenAReplyCouldNotBeProcessed) {
    send({{EFileForm::ST1, "ST-1"}});
    scriptBatch();
    efile::TransmitterRun busy;
    const QList<std::pair<const char*, const char*>> cases = {
        {"no ETIN", "No ETIN is set."},
        {"the archive folder cannot be written", "cannot be written to"},
        {"no return template", "Prog.vts is missing"},
        {"a transmission under way", "still under way"},
    };
    for (const auto& [trace, message] : cases) {
        SCOPED_TRACE(trace);
        const QString what = trace;
        gbl().gblETIN = what == "no ETIN" ? "" : kDeskEtin;
        // A file where the archive folder should be: no acknowledgement could be kept there.
        if (what.startsWith("the archive")) {
            QDir(archivePath()).removeRecursively();
            folder.write("data/Archived Returns/2021 Returns", "not a folder");
        } else if (QFileInfo(gbl().gblArchiveYearPath).isFile()) {
            QFile::remove(gbl().gblArchiveYearPath);
        }
        if (what == "no return template") QFile::rename(folder.file("program/Prog.vts"), folder.file("program/gone"));
        if (what == "a transmission under way") {
            QFile::rename(folder.file("program/gone"), folder.file("program/Prog.vts"));
            busy.start("DocID", "x");
        }
        boxes.answer(vbOK);
        efile::RunAcknowledgementCycle(book);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().last().text.contains(message)) << boxes.shown().last().text.toStdString();
        EXPECT_TRUE(fetches().isEmpty());
        EXPECT_TRUE(shownSinceMark().isEmpty());
        EXPECT_TRUE(filesIn("data").contains(kMarker.arg("ST-1")));
    }
}

TEST_F(AckCycle, AnInterruptedProcessingEndsInTheSameStateAsAWholeOne) {
    send({{EFileForm::ST1, "ST-1"}, {EFileForm::ST4, "ST-4"}, {EFileForm::ST8, "ST-8"}, {EFileForm::ST14, "ST-14"}});
    const QMap<QString, QByteArray> sent = filesIn("data");
    scriptBatch();
    efile::RunAcknowledgementCycle(book);  // processed without a break
    QMap<QString, QByteArray> wholeData = filesIn("data");
    wholeData.remove("vesk_il.cdb");
    const QMap<QString, QByteArray> wholeArchive = withoutAckCopies(filesIn("data/Archived Returns/2021 Returns"));
    const QString filed = dateOfCurrentRet(kDeskClient);

    // Back to the files as they were before the acknowledgements came.
    for (const QString& name : filesIn("data/Archived Returns/2021 Returns").keys()) QFile::remove(archivePath() + name);
    for (const QString& name : wholeData.keys()) QFile::remove(dataPath() + name);
    for (auto it = sent.begin(); it != sent.end(); ++it)
        if (it.key() != "vesk_il.cdb") folder.write("data/" + it.key(), it.value());
    db->execute("UPDATE Client SET DateOfCurrentRet = NULL");

    // The program stops after the first status page of the batch (fetched again, LASTACK): what it
    // wrote so far stays, the rest is not done.
    folder.write("program/AckProcessing.txt", "interrupted");
    efile::ackHooks().printStatusPage = [](book::Workbook&, bool) -> Status { throw std::runtime_error("stopped"); };
    EXPECT_THROW(efile::RunAcknowledgementCycle(book), std::runtime_error);
    EXPECT_TRUE(QFile::exists(efile::ackInProgressPath()));
    EXPECT_TRUE(QFile::exists(efile::replyFilePath()));
    // Its reply lost as well: the next Get Ack's asks for the batch again and finishes it.
    QFile::remove(efile::replyFilePath());
    efile::ackHooks().printStatusPage = [this](book::Workbook& wb, bool) {
        printedTitles << wb.text(180, 2);
        return Status::ok();
    };
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(fetches(), QStringList({"NewAck", "NewAck", "LastAck", "LastAck", "NewAck"}));
    EXPECT_FALSE(QFile::exists(efile::ackInProgressPath()));
    QMap<QString, QByteArray> data = filesIn("data");
    data.remove("vesk_il.cdb");
    EXPECT_EQ(data, wholeData);
    EXPECT_EQ(withoutAckCopies(filesIn("data/Archived Returns/2021 Returns")), wholeArchive);
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), filed);
}

TEST_F(AckCycle, AReplyLeftOverIsProcessedBeforeAnyFetch) {
    send({{EFileForm::ST8, "ST-8"}});
    const std::vector<std::string> sent = gateway.receivedEFiles(kDeskEtin);
    folder.write("program/Response.ack",
                 QByteArray::fromStdString(TestGateway::ackReplyFor(sent.back(), {"ST-8", 'A', "CONF8"}, "20210720093015")));
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(fetches(), QStringList({"NewAck"}));
    EXPECT_TRUE(filesIn("data/Archived Returns/2021 Returns").contains(kMarker.arg("ST-8")));
    EXPECT_EQ(refills, 1);
}

TEST_F(AckCycle, AReceiptLeftByATransmissionCutShortIsKeptAsFiledNotProcessed) {
    // The program ended after the gateway's receipt came but before the sent ST-4 was kept.
    writeWorkFile("ST-4", sampleEFile("ST-4"));
    const QString marker = gbl().gblDataPath + kMarker.arg("ST-4");
    folder.write("program/Transmitting.txt",
                 (marker + '\n' + fixedPaths().eFileWorkFolder + "/ST4eFile.TXT\nST-4\n").toUtf8());
    folder.write("program/Response.ack", QByteArray::fromStdString(TestGateway::receiptFor("DocID", 120)));
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(filesIn("data").value(kMarker.arg("ST-4")), sampleEFile("ST-4"));
    EXPECT_TRUE(QDir(fixedPaths().eFileWorkFolder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    // The receipt went unread; the cycle fetched as usual and found nothing new.
    EXPECT_EQ(fetches(), QStringList({"NewAck"}));
    for (const QByteArray& ack : filesIn("data/Archived Returns/2021 Returns"))
        EXPECT_FALSE(ack.startsWith("RECEIVED")) << "the receipt was processed as acknowledgments";
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A note whose transmitter left no receipt goes, and nothing else changes.
    folder.write("program/Transmitting.txt", (marker + "\n/nowhere/ST8eFile.TXT\nST-8\n").toUtf8());
    efile::RunAcknowledgementCycle(book);
    EXPECT_FALSE(QFile::exists(efile::transmissionNotePath()));
    EXPECT_EQ(filesIn("data").value(kMarker.arg("ST-4")), sampleEFile("ST-4"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AckCycle, CancelEndsTheCycleWithoutTheFinishedWindow) {
    // A fetch that takes long; the preparer clicks Cancel once it is offered.
    standInTransmitter("#!/bin/sh\ncat >/dev/null\nsleep 30\n");
    setStepLimitMs(10);
    clock.clock.onSleep = [this](int) {
        if (++steps == 2) gbl().gblEFileWaitCancel = true;
        if (efile::TransmitterRun* run = efile::runningTransmitter()) run->waitForEnd(10);
    };
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2"}));
    EXPECT_FALSE(gbl().gblEFileWaitCancel);  // the next Get Ack's starts afresh
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(efile::runningTransmitter(), nullptr);
}

TEST_F(AckCycle, CancelEndsTheWaitAtTheNextCheckAndTheBatchHandedOutIsFetchedAgain) {
    send({{EFileForm::ST1, "ST-1"}});
    scriptBatch();
    // The state hands out the batch, but its reply is slow; the preparer clicks Cancel at 5 seconds.
    gateway.holdNextStateReply();
    const auto keepWaiting = clock.clock.onSleep;
    steps = 0;
    clock.clock.onSleep = [this](int) {
        ++steps;
        if (steps == 1) {
            EXPECT_TRUE(gateway.waitForHeldReply());
        }
        if (steps == 3) gbl().gblEFileWaitCancel = true;
        if (steps == 4) {
            // A wait that went on after Cancel: the reply comes whole now.
            gateway.releaseHeldReply();
            if (efile::TransmitterRun* run = efile::runningTransmitter()) run->waitForEnd(10000);
        }
    };
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(steps, 3);  // the check at 6 seconds ended the wait
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2"}));
    EXPECT_TRUE(printedTitles.isEmpty());
    EXPECT_TRUE(filesIn("data").contains(kMarker.arg("ST-1")));
    EXPECT_FALSE(QFile::exists(efile::replyFilePath()));
    EXPECT_EQ(efile::runningTransmitter(), nullptr);
    EXPECT_FALSE(efile::transmitterAtWork());
    EXPECT_FALSE(gbl().gblEFileWaitCancel);

    // The next Get Ack's asks for that batch again and files the ST-1 as accepted.
    clock.clock.onSleep = keepWaiting;
    expectTheBatchFetchedAgainAndFiled();
    EXPECT_EQ(refills, 1);
}

// A fetch whose request went out without a whole reply ends as a send does: the gateway may have handed
// out the batch, so the next Get Ack's asks for it again, and its acceptance is filed.
struct CutFetch {
    const char* name;
    std::optional<TestGateway::Spoiled> spoiled;  // none: the reply file cannot be written (a full disk)
};
void PrintTo(const CutFetch& c, std::ostream* os) { *os << c.name; }

class AckCycleCutFetch : public AckCycle, public ::testing::WithParamInterface<CutFetch> {};

TEST_P(AckCycleCutFetch, TheBatchHandedOutIsFetchedAgain) {
    const CutFetch& c = GetParam();
    gateway.writeTransmitterSettings(folder.file("program"), 0, 1);
    send({{EFileForm::ST1, "ST-1"}});
    ASSERT_TRUE(filesIn("data").contains(kMarker.arg("ST-1")));
    gateway.scriptAcks(kDeskEtin, {{"ST-1", 'A', "CONF0000000001"}});
    if (c.spoiled) {
        gateway.spoilNextStateReply(*c.spoiled);
    } else {
        ASSERT_TRUE(QDir(folder.programFolder()).mkdir("Response.ack"));
    }
    efile::RunAcknowledgementCycle(book);
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
    EXPECT_TRUE(printedTitles.isEmpty());
    EXPECT_TRUE(filesIn("data").contains(kMarker.arg("ST-1")));
    EXPECT_FALSE(QFileInfo(efile::replyFilePath()).isFile());
    if (!c.spoiled) {
        ASSERT_TRUE(QDir(folder.programFolder()).rmdir("Response.ack"));  // room on the disk again
    }

    expectTheBatchFetchedAgainAndFiled();
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, AckCycleCutFetch,
    ::testing::Values(CutFetch{"ServerError", TestGateway::Spoiled::ServerError},
                      CutFetch{"PastTheTimeLimit", TestGateway::Spoiled::Late},
                      CutFetch{"ReplyCutOff", TestGateway::Spoiled::Cut},
                      CutFetch{"WebPageInPlaceOfTheReply", TestGateway::Spoiled::WebPage},
                      CutFetch{"ReplyFileCannotBeWritten", std::nullopt}),
    [](const ::testing::TestParamInfo<CutFetch>& info) { return std::string(info.param.name); });

TEST_F(AckCycle, TheFetchGetsItsFieldsAndThePasswordOnItsInput) {
    standInTransmitter("#!/bin/sh\n{ pwd; echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; cat; echo END; } > started.txt\n");
    gbl().gblEFilePassword = "PW";
    efile::RunAcknowledgementCycle(book);
    const QList<QByteArray> lines = folder.read("program/started.txt").split('\n');
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], folder.programFolder().toUtf8());
    EXPECT_EQ(lines[1], "5");
    EXPECT_EQ(lines[2], "[ETIN0001]");
    EXPECT_EQ(lines[3], "[-]");
    EXPECT_EQ(lines[4], "[NewAck]");
    EXPECT_EQ(lines[5], "[Null]");
    EXPECT_EQ(lines[6], "[0]");
    EXPECT_EQ(lines[7], "PW\r");
    EXPECT_EQ(shownSinceMark(), QStringList({"frm_eFileWaiting2", "frm_eFileGetAcksFailed"}));
}

}  // namespace
}  // namespace vesk::test
