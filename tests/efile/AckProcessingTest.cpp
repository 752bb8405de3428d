// Processing a reply of acknowledgements: status pages, confirmation files, the markers moved or
// renamed, the client's last filed period, the reply archived as received; the same reply twice;
// and replies that are wrong in one way or another.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "EFileDesk.h"
#include "clients/ClientRecord.h"
#include "support/ClientDatabase.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "efile/AckProcessing.h"
#include "efile/TransmitterRun.h"
#include "platform/AnsiText.h"

namespace vesk::test {
namespace {

const QString kAckMarker = QStringLiteral("Corner Market 12345678 20210630 %1.efr");

class AckProcessing : public EFileDesk {
protected:
    void SetUp() override {
        EFileDesk::SetUp();
        for (const char* form : {"ST-1", "ST-4", "ST-8", "ST-14"}) {
            folder.write("data/" + kAckMarker.arg(form), sampleEFile(form));
            QFile::setPermissions(folder.file("data/" + kAckMarker.arg(form)), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    static std::string ack(const char* form, const ScriptedAck& a) {
        return TestGateway::ackReplyFor(sampleEFile(form).toStdString(), a, "20210720093015");
    }
    // The scripted batch: ST-1 accepted with its debit confirmed, ST-4 accepted with errors, ST-8 rejected.
    static QByteArray batch() {
        ScriptedAck st1{"ST-1", 'A', "CONF0000000001"};
        st1.debitConfirmation = "PAY00000000001";
        const ScriptedAck st4{"ST-4", 'E', "CONF0000000004", "E00123"};
        const ScriptedAck st8{"ST-8", 'R', "", "R00456"};
        return QByteArray::fromStdString(ack("ST-1", st1) + ack("ST-4", st4) + ack("ST-8", st8));
    }
    efile::AckProcessingResult process(const QByteArray& reply) {
        folder.write("program/Response.ack", reply);
        return efile::processReply(efile::replyFilePath(), book);
    }
    // The ST-1 pending again as sent, neither archived nor marked rejected, its client's period not filed.
    const QString archived = "data/Archived Returns/2021 Returns/" + kAckMarker.arg("ST-1");
    const QString rejected = "data/" + kAckMarker.arg("ST-1") + "REJECTED";
    void pendingST1Again() {
        QFile::remove(folder.file(archived));
        QFile::remove(folder.file(rejected));
        folder.write("data/" + kAckMarker.arg("ST-1"), sampleEFile("ST-1"));
        ASSERT_TRUE(FindClient(*rsClient, kDeskClient));
        rsClient->edit();
        rsClient->setValue(QStringLiteral("DateOfCurrentRet"), QString());
        rsClient->update();
    }
    QStringList cfm(const QString& form) const {
        return fromAnsi(folder.read("data/Archived Returns/2021 Returns/Corner Market 12345678 20210630 " + form + ".cfm"))
            .split("\r\n");
    }
};

TEST_F(AckProcessing, AcceptedRejectedAndWithErrors) {
    const UmaskScope umask(022);
    // What an older version left readable by all: the pending e-files of the ST-4 and the ST-8, and a
    // confirmation of the ST-8 from an earlier reply.
    for (const char* form : {"ST-4", "ST-8"})
        ASSERT_TRUE(QFile::setPermissions(folder.file("data/" + kAckMarker.arg(form)),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    folder.write("data/Archived Returns/2021 Returns/Corner Market 12345678 20210630 ST-8.cfm", "older confirmation");
    ASSERT_TRUE(QFile::setPermissions(folder.file("data/Archived Returns/2021 Returns/Corner Market 12345678 20210630 ST-8.cfm"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray reply = batch();
    const efile::AckProcessingResult r = process(reply);
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.returns, 3);

    // The reply archived as received, named by the time of its processing; gone from the program folder.
    EXPECT_EQ(folder.read("data/Archived Returns/2021 Returns/20210720_140509.ack"), reply);
    EXPECT_FALSE(QFile::exists(efile::replyFilePath()));
    EXPECT_FALSE(QFile::exists(efile::ackInProgressPath()));

    // Accepted markers moved into the archive; the rejected one renamed; ST-14 still pending.
    const QMap<QString, QByteArray> data = filesIn("data");
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    EXPECT_EQ(archive.value(kAckMarker.arg("ST-1")), sampleEFile("ST-1"));
    EXPECT_EQ(archive.value(kAckMarker.arg("ST-4")), sampleEFile("ST-4"));
    EXPECT_FALSE(data.contains(kAckMarker.arg("ST-1")));
    EXPECT_FALSE(data.contains(kAckMarker.arg("ST-4")));
    // They carry bank data, as do the confirmations and the reply (the debit's payment): readable by their
    // owner only, in folders only their owner opens.
    const QString archived = folder.file("data/Archived Returns/2021 Returns/");
    for (const QString& name : {kAckMarker.arg("ST-1"), kAckMarker.arg("ST-4"), QString("20210720_140509.ack"),
                                kAckMarker.arg("ST-1").replace(".efr", ".cfm"), kAckMarker.arg("ST-4").replace(".efr", ".cfm"),
                                kAckMarker.arg("ST-8").replace(".efr", ".cfm")})
        EXPECT_EQ(modeOf(archived + name), 0600) << name.toStdString();
    EXPECT_EQ(modeOf(archived), 0700);
    EXPECT_EQ(modeOf(folder.file("data/Archived Returns")), 0700);
    EXPECT_EQ(modeOf(folder.file("data/" + kAckMarker.arg("ST-8") + "REJECTED")), 0600);
    EXPECT_EQ(data.value(kAckMarker.arg("ST-8") + "REJECTED"), sampleEFile("ST-8"));
    EXPECT_FALSE(data.contains(kAckMarker.arg("ST-8")));
    EXPECT_TRUE(data.contains(kAckMarker.arg("ST-14")));
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), "06/30/2021");

    // One confirmation per acknowledged return, 14 lines each.
    EXPECT_EQ(cfm("ST-1"), QStringList({"Electronically Filed IL ST-1/ST-2 Final Status", "Corner Market", "07/20/2021",
                                        "09:30:15", "07/20/2021", "1234-5678", "06/30/2021", "Accepted",
                                        "CONF0000000001", " ", "PAY00000000001", "125", "07/20/2021", "", ""}));
    EXPECT_EQ(cfm("ST-4")[7], "Accepted with Errors");
    EXPECT_EQ(cfm("ST-4")[13], "RTN  E00123");
    EXPECT_EQ(cfm("ST-8")[0], "Electronically Filed IL ST-8 Final Status");
    EXPECT_EQ(cfm("ST-8")[7], "*** Rejected ***");
    EXPECT_FALSE(archive.contains("Corner Market 12345678 20210630 ST-14.cfm"));

    EXPECT_EQ(printedTitles, QStringList({"Electronically Filed IL ST-1/ST-2 Final Status | Accepted",
                                          "Electronically Filed IL ST-4 Final Status | Accepted with Errors",
                                          "Electronically Filed IL ST-8 Final Status | *** Rejected ***"}));
}

// The last filed period only moves forward: an acceptance of MAY that arrives in a reply after JUN's leaves
// JUN as the client's last filed period (the pick list's "Last Filed For"); a later period still moves it.
TEST_F(AckProcessing, AnOlderPeriodAcceptedLateLeavesTheLaterOneAsLastFiled) {
    const auto eFileOf = [](const char* end) { return sampleEFile("ST-1").replace("20210630", end); };
    const auto acceptance = [&](const char* end, const char* confirmation) {
        return QByteArray::fromStdString(
            TestGateway::ackReplyFor(eFileOf(end).toStdString(), ScriptedAck{"ST-1", 'A', confirmation}, "20210720093015"));
    };
    const QString mayMarker = QStringLiteral("Corner Market 12345678 20210531 ST-1.efr");
    const QString augMarker = QStringLiteral("Corner Market 12345678 20210831 ST-1.efr");
    folder.write("data/" + mayMarker, eFileOf("20210531"));
    folder.write("data/" + augMarker, eFileOf("20210831"));

    const struct {
        QByteArray reply;
        const char* lastFiled;
    } replies[] = {
        {acceptance("20210630", "CONF0000000006"), "06/30/2021"},
        {acceptance("20210531", "CONF0000000005"), "06/30/2021"},  // the late one
        {acceptance("20210831", "CONF0000000008"), "08/31/2021"},
    };
    for (const auto& [reply, lastFiled] : replies) {
        SCOPED_TRACE(lastFiled);
        const efile::AckProcessingResult r = process(reply);
        EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.returns, 1);
        EXPECT_EQ(dateOfCurrentRet(kDeskClient), lastFiled);
        clock.clock.set(clock.clock.now().addSecs(60));  // each reply archived under its own time
    }
    // The late acceptance was recorded in every other way: its return archived with its confirmation.
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    EXPECT_EQ(archive.value(mayMarker), eFileOf("20210531"));
    EXPECT_TRUE(archive.contains(QString(mayMarker).replace(".efr", ".cfm")));
}

// The page gives the day as the confirmation file and its reprint give it.
TEST_F(AckProcessing, EachStatusPageShowsTheDayItsAcknowledgementWasProcessed) {
    QStringList acknowledged;  // the page's date acknowledged
    efile::ackHooks().printStatusPage = [&](book::Workbook& wb, bool) {
        acknowledged << wb.text(186, 6);
        clock.clock.set(clock.clock.now().addSecs(86400 + 61));  // the next page the next day
        return Status();
    };
    process(batch());
    EXPECT_EQ(acknowledged, QStringList({"07/20/2021", "07/21/2021", "07/22/2021"}));
}

TEST_F(AckProcessing, TheSameReplyTwiceGivesTheSameState) {
    // A crash in the middle and LASTACK afterwards bring the same reply again.
    const QByteArray reply = batch();
    process(reply);
    const QMap<QString, QByteArray> data = filesIn("data");
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    const QString filed = dateOfCurrentRet(kDeskClient);
    clock.clock.set(clock.clock.now().addSecs(90));
    const efile::AckProcessingResult again = process(reply);
    EXPECT_TRUE(again.problems.isEmpty()) << again.problems.join('\n').toStdString();
    EXPECT_EQ(filesIn("data"), data);
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns"), archive);  // one archive copy, the same files
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), filed);
}

TEST_F(AckProcessing, AnArchiveFolderOnAnotherDiskGetsWholeCopiesOfTheMarkers) {
    // The archive year folder on a memory disk: the markers cannot be renamed into it.
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/vesk-archive-XXXXXX"));
    struct stat here {}, there {};
    if (!otherDisk.isValid() || ::stat(QFile::encodeName(dataPath()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(otherDisk.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second disk to put the archive folder on";
    QDir(archivePath()).removeRecursively();
    ASSERT_TRUE(QFile::link(otherDisk.path(), folder.file("data/Archived Returns/2021 Returns")));

    const efile::AckProcessingResult r = process(batch());
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    const QMap<QString, QByteArray> data = filesIn("data");
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    for (const char* form : {"ST-1", "ST-4"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(archive.value(kAckMarker.arg(form)), sampleEFile(form));
        EXPECT_EQ(QFile::permissions(archivePath() + kAckMarker.arg(form)) & 0x0777, 0x0600);
        EXPECT_FALSE(data.contains(kAckMarker.arg(form)));
    }
    EXPECT_EQ(data.value(kAckMarker.arg("ST-8") + "REJECTED"), sampleEFile("ST-8"));
    EXPECT_EQ(cfm("ST-1")[8], "CONF0000000001");
}

TEST_F(AckProcessing, AConfirmationThatCannotBeWrittenIsReportedInItsPlace) {
    // A folder where the ST-4 confirmation should go; a line of no known class after the batch.
    ASSERT_TRUE(QDir().mkpath(archivePath() + "Corner Market 12345678 20210630 ST-4.cfm"));
    const QByteArray reply = batch() + "***ST1V3.0***XYZ whatever\r\n";
    const efile::AckProcessingResult r = process(reply);
    ASSERT_EQ(r.problems.size(), 3) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.problems[0], "The confirmation Corner Market 12345678 20210630 ST-4.cfm could not be written into the "
                             "archive folder.");
    EXPECT_TRUE(r.problems[1].contains("no known record class")) << r.problems[1].toStdString();
    EXPECT_EQ(r.problems[2], "The reply stays in the program folder: the next Get Ack's finishes what could not be "
                             "recorded now.");
    EXPECT_EQ(r.returns, 3);
    EXPECT_EQ(cfm("ST-1")[8], "CONF0000000001");
    EXPECT_EQ(cfm("ST-8")[7], "*** Rejected ***");
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(kAckMarker.arg("ST-4")), sampleEFile("ST-4"));
    // The reply and its note stay until the confirmation is written: the next processing writes it.
    EXPECT_TRUE(r.archived);
    EXPECT_FALSE(r.finished);
    EXPECT_EQ(folder.read("program/Response.ack"), reply);
    EXPECT_TRUE(QFileInfo::exists(efile::ackInProgressPath()));
    ASSERT_TRUE(QDir(archivePath() + "Corner Market 12345678 20210630 ST-4.cfm").removeRecursively());
    const efile::AckProcessingResult again = efile::processReply(efile::replyFilePath(), book);
    EXPECT_TRUE(again.finished) << again.problems.join('\n').toStdString();
    EXPECT_EQ(cfm("ST-4")[7], "Accepted with Errors");
    EXPECT_FALSE(QFileInfo::exists(efile::replyFilePath()));
    EXPECT_FALSE(QFileInfo::exists(efile::ackInProgressPath()));
}

TEST_F(AckProcessing, LinksAsPendingMarkersOrAConfirmationAreNeitherFollowedNorMadePrivate) {
    const UmaskScope umask(022);
    // Another user's file, readable by all, and links to it named as the accepted and the rejected marker.
    folder.write("elsewhere/theirs.txt", "another user's file");
    ASSERT_TRUE(QFile::setPermissions(folder.file("elsewhere/theirs.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                                              QFile::ReadGroup | QFile::ReadOther));
    for (const char* form : {"ST-1", "ST-8"}) {
        ASSERT_TRUE(QFile::remove(folder.file("data/" + kAckMarker.arg(form))));
        ASSERT_TRUE(QFile::link(folder.file("elsewhere/theirs.txt"), folder.file("data/" + kAckMarker.arg(form))));
    }
    // And one under the name of the ST-4's confirmation.
    const QString cfm4 = archivePath() + "Corner Market 12345678 20210630 ST-4.cfm";
    ASSERT_TRUE(QFile::link(folder.file("elsewhere/theirs.txt"), cfm4));
    const efile::AckProcessingResult r = process(batch());
    ASSERT_EQ(r.problems.size(), 3) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.problems[1], cfm4 + " is a symbolic link, not a file of this program: it was left as it is (the program "
                                    "never writes through a link).");
    for (int i = 0; i < 2; ++i) {
        const QString marker = dataPath() + kAckMarker.arg(i == 0 ? "ST-1" : "ST-8");
        EXPECT_EQ(r.problems[2 * i], marker + " is a symbolic link, not a file of this program: it was left as it is (the "
                                          "program never writes through a link).");
        EXPECT_TRUE(QFileInfo(marker).isSymLink());
    }
    EXPECT_EQ(folder.read("elsewhere/theirs.txt"), "another user's file");
    EXPECT_EQ(QFile::permissions(folder.file("elsewhere/theirs.txt")) & 0x0777, 0x0644);
    const QMap<QString, QByteArray> archive = filesIn("data/Archived Returns/2021 Returns");
    EXPECT_FALSE(archive.contains(kAckMarker.arg("ST-1")));
    EXPECT_FALSE(QFileInfo::exists(dataPath() + kAckMarker.arg("ST-8") + "REJECTED"));
    EXPECT_TRUE(QFileInfo(cfm4).isSymLink());
    // The ST-4 beside them is archived; a link is nothing to finish later, so the reply is done.
    EXPECT_EQ(archive.value(kAckMarker.arg("ST-4")), sampleEFile("ST-4"));
    EXPECT_TRUE(r.finished);
}

TEST_F(AckProcessing, OnlyNormalFilesAreTakenForPendingMarkers) {
    // Named as markers of the same return, and before the real one in name order: a hidden file and a folder.
    folder.write("data/.Acme 12345678 20210630 ST-1.efr", "hidden");
    ASSERT_TRUE(QDir().mkpath(folder.file("data/Able 12345678 20210630 ST-1.efr")));
    const efile::AckProcessingResult r = process(batch());
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(kAckMarker.arg("ST-1")), sampleEFile("ST-1"));
    EXPECT_EQ(folder.read("data/.Acme 12345678 20210630 ST-1.efr"), "hidden");
    EXPECT_TRUE(QFileInfo(folder.file("data/Able 12345678 20210630 ST-1.efr")).isDir());
}

TEST_F(AckProcessing, AClientDatabaseHeldByAnotherWorkstationIsReportedInItsPlace) {
    // Another workstation holds the database for writing all through the processing.
    auto other = dao::Database::open(dataPath() + "vesk_il.cdb");
    other->beginTrans();
    db->setBusyTimeout(50);
    const efile::AckProcessingResult r = process(batch() + "***ST1V3.0***XYZ whatever\r\n");
    other->rollback();
    // The two accepted returns of the client, each in its place before the line read after them.
    ASSERT_EQ(r.problems.size(), 4) << r.problems.join('\n').toStdString();
    EXPECT_TRUE(r.problems[0].startsWith("The filed period of Corner Market could not be recorded: "));
    EXPECT_TRUE(r.problems[1].startsWith("The filed period of Corner Market could not be recorded: "));
    EXPECT_TRUE(r.problems[2].contains("no known record class")) << r.problems[2].toStdString();
    EXPECT_TRUE(r.problems[3].startsWith("The reply stays in the program folder")) << r.problems[3].toStdString();
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), "");
    EXPECT_FALSE(r.finished);
    EXPECT_TRUE(QFileInfo::exists(efile::replyFilePath()));
    // The rest is done: the markers moved, the confirmations written.
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(kAckMarker.arg("ST-1")), sampleEFile("ST-1"));
    EXPECT_EQ(cfm("ST-4")[7], "Accepted with Errors");
}

TEST_F(AckProcessing, AReplyThatCannotBeArchivedIsLeftAlone) {
    // A file where the archive folder should be.
    QDir(archivePath()).removeRecursively();
    folder.write("data/Archived Returns/2021 Returns", "not a folder");
    const efile::AckProcessingResult r = process(batch());
    EXPECT_FALSE(r.archived);
    EXPECT_EQ(r.returns, 0);
    EXPECT_EQ(folder.read("program/Response.ack"), batch());  // still there for the next cycle
    EXPECT_TRUE(filesIn("data").contains(kAckMarker.arg("ST-1")));
    EXPECT_TRUE(printedTitles.isEmpty());
}

struct BadReply {
    const char* trace;
    QByteArray reply;
    const char* problem;        // a piece of the problem line
    int returns;                // status pages printed
    QStringList stillPending;   // markers that must not have moved
};

TEST_F(AckProcessing, BadInputIsReportedAndNothingIsLost) {
    const ScriptedAck accepted{"ST-1", 'A', "CONF0000000001"};
    const QByteArray good = QByteArray::fromStdString(ack("ST-1", accepted));
    QByteArray truncated = good;
    truncated.replace(truncated.indexOf("\r\n") + 2 + 40, 40, "");  // the THD line cut at column 40
    const QList<BadReply> cases = {
        {"a truncated THD line", truncated, "is cut short", 0, {kAckMarker.arg("ST-1")}},
        {"a THD naming characters a file name cannot hold",
         QByteArray(good).replace("12345678", "../../x1"), "a file name cannot hold", 0, {kAckMarker.arg("ST-1")}},
        {"an unknown record class", "***ST1V3.0***XYZ whatever\r\n" + good, "no known record class", 1, {}},
        {"a THD for a return with no pending marker",
         QByteArray::fromStdString(ack("ST-4", {"ST-4", 'A', "C4"})).replace("12345678", "99990000"),
         "No pending eFile was found for IBT 9999-0000", 1, {kAckMarker.arg("ST-4")}},
        {"two replies for one return", QByteArray::fromStdString(ack("ST-8", {"ST-8", 'R', "", "R1"}) +
                                                                 ack("ST-8", {"ST-8", 'A', "C8"})),
         "2 acknowledgements for 12345678 20210630 ST-8", 1, {}},
    };
    for (const BadReply& c : cases) {
        SCOPED_TRACE(c.trace);
        const QMap<QString, QByteArray> before = filesIn("data");
        printedTitles.clear();
        const efile::AckProcessingResult r = process(c.reply);
        EXPECT_TRUE(r.archived);
        EXPECT_TRUE(r.problems.join('\n').contains(c.problem)) << r.problems.join('\n').toStdString();
        EXPECT_EQ(printedTitles.size(), c.returns);
        EXPECT_TRUE(QFile::exists(r.archivedAs));
        EXPECT_EQ(folder.read("data/Archived Returns/2021 Returns/" + QFileInfo(r.archivedAs).fileName()), c.reply);
        const QMap<QString, QByteArray> after = filesIn("data");
        for (const QString& m : c.stillPending) EXPECT_EQ(after.value(m), before.value(m)) << m.toStdString();
        // Whatever left the data folder is in the archive folder or marked rejected.
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (after.contains(it.key()) || after.contains(it.key() + "REJECTED")) continue;
            EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(it.key()), it.value()) << it.key().toStdString();
        }
        EXPECT_FALSE(QFile::exists(folder.file("x1")));  // nothing written outside its folders
    }
}

struct TwoAcksCase {
    const char* trace;
    ScriptedAck first, second;
    const char* standing;     // the final status the return is left with, as the confirmation reads it
    const char* problem;      // the problems list's line, from its ": the one" on
    bool archived;            // the marker in the archive (else marked rejected in the data folder)
};

// Two acknowledgements of one return in one reply: one outcome. An acceptance stands over a rejection in
// either order; of two of a kind the later one stands. The other is named and not processed.
TEST_F(AckProcessing, TwoAcknowledgementsOfOneReturnLeaveOneOutcome) {
    const QList<TwoAcksCase> cases = {
        {"accepted, then rejected", {"ST-1", 'A', "CONFA"}, {"ST-1", 'R', "", "R00456"}, "Accepted",
         ": the one on line 2 (Accepted) stands; the one on line 6 (Rejected) was not processed.", true},
        {"rejected, then accepted", {"ST-1", 'R', "", "R00456"}, {"ST-1", 'A', "CONFA"}, "Accepted",
         ": the one on line 7 (Accepted) stands; the one on line 2 (Rejected) was not processed.", true},
        {"accepted, then accepted with errors", {"ST-1", 'A', "CONFA"}, {"ST-1", 'E', "CONFE", "E00123"},
         "Accepted with Errors", ": the one on line 6 (Accepted with Errors) stands; the one on line 2 (Accepted) was not processed.", true},
        {"rejected twice", {"ST-1", 'R', "", "R00001"}, {"ST-1", 'R', "", "R00002"}, "*** Rejected ***",
         ": the one on line 7 (Rejected) stands; the one on line 2 (Rejected) was not processed.", false},
    };
    for (const TwoAcksCase& c : cases) {
        SCOPED_TRACE(c.trace);
        ASSERT_NO_FATAL_FAILURE(pendingST1Again());
        printedTitles.clear();
        const efile::AckProcessingResult r = process(QByteArray::fromStdString(ack("ST-1", c.first) + ack("ST-1", c.second)));
        ASSERT_EQ(r.problems.size(), 1) << r.problems.join('\n').toStdString();
        EXPECT_EQ(r.problems[0], QStringLiteral("The reply holds 2 acknowledgements for 12345678 20210630 ST-1") + c.problem);
        // One status page, one confirmation, the marker where that outcome puts it, the client as it says.
        EXPECT_EQ(printedTitles.size(), 1);
        EXPECT_EQ(r.returns, 1);
        EXPECT_EQ(cfm("ST-1")[7], c.standing);
        EXPECT_FALSE(filesIn("data").contains(kAckMarker.arg("ST-1")));
        EXPECT_EQ(QFile::exists(folder.file(archived)), c.archived);
        EXPECT_EQ(QFile::exists(folder.file(rejected)), !c.archived);
        EXPECT_EQ(dateOfCurrentRet(kDeskClient), c.archived ? "06/30/2021" : "");
        // The payment and error lines are the standing acknowledgement's own.
        EXPECT_EQ(cfm("ST-1")[8].trimmed(), QString::fromStdString(c.archived ? (c.second.status == 'R' ? c.first : c.second).confirmation : ""));
    }
}

struct AcrossRepliesCase {
    const char* trace;
    ScriptedAck first, second;  // the first reply's acknowledgement of the ST-1, and the later reply's
    const char* finalStatus;    // the confirmation's final status after the later reply
    const char* confirmation;   // and its confirmation number
    bool archived;              // the marker in the archive, the period filed (else marked rejected)
    const char* problem;        // the later reply's one problem; empty for none
};

// Two replies acknowledging one return: one outcome, as within one reply. An acceptance on record stands
// over a later rejection (its confirmation kept); an acceptance after a rejection archives the return's
// e-file, whose only marker was its rejected one. The confirmation, the marker, the filed period and the
// status pages always tell the same.
TEST_F(AckProcessing, AcknowledgementsOfOneReturnAcrossRepliesLeaveOneOutcome) {
    const char* acceptedStands = "The acknowledgement on line 2 for 12345678 20210630 ST-1 (%1) was not processed: the "
                                 "return was accepted before, and that acceptance stands (its confirmation is Corner "
                                 "Market 12345678 20210630 ST-1.cfm).";
    const QList<AcrossRepliesCase> cases = {
        {"accepted, then rejected", {"ST-1", 'A', "CONFA"}, {"ST-1", 'R', "", "R00456"}, "Accepted", "CONFA", true, "Rejected"},
        {"accepted, then an unknown status", {"ST-1", 'A', "CONFA"}, {"ST-1", 'X', "CONFX"}, "Accepted", "CONFA", true,
         "status \"X\""},
        {"rejected, then accepted", {"ST-1", 'R', "", "R00456"}, {"ST-1", 'A', "CONFA"}, "Accepted", "CONFA", true, ""},
        {"rejected, then accepted with errors", {"ST-1", 'R', "", "R00456"}, {"ST-1", 'E', "CONFE", "E00123"},
         "Accepted with Errors", "CONFE", true, ""},
        {"accepted, then accepted with errors", {"ST-1", 'A', "CONFA"}, {"ST-1", 'E', "CONFE", "E00123"},
         "Accepted with Errors", "CONFE", true, ""},
        {"rejected twice", {"ST-1", 'R', "", "R00001"}, {"ST-1", 'R', "", "R00002"}, "*** Rejected ***", "", false, ""},
    };
    for (const AcrossRepliesCase& c : cases) {
        SCOPED_TRACE(c.trace);
        ASSERT_NO_FATAL_FAILURE(pendingST1Again());
        const efile::AckProcessingResult one = process(QByteArray::fromStdString(ack("ST-1", c.first)));
        ASSERT_TRUE(one.finished);
        clock.clock.set(clock.clock.now().addSecs(3600));
        printedTitles.clear();
        const efile::AckProcessingResult two = process(QByteArray::fromStdString(ack("ST-1", c.second)));
        EXPECT_TRUE(two.finished);
        if (*c.problem) {
            ASSERT_EQ(two.problems.size(), 1) << two.problems.join('\n').toStdString();
            EXPECT_EQ(two.problems[0], QString::fromLatin1(acceptedStands).arg(c.problem));
            EXPECT_TRUE(printedTitles.isEmpty());  // no page tells what the records do not
        } else {
            EXPECT_TRUE(two.problems.isEmpty()) << two.problems.join('\n').toStdString();
            EXPECT_EQ(printedTitles.size(), 1);
        }
        EXPECT_EQ(cfm("ST-1")[7], c.finalStatus);
        EXPECT_EQ(cfm("ST-1")[8].trimmed(), c.confirmation);
        // The e-file in one place: archived, or marked rejected; never left pending, never both.
        EXPECT_FALSE(filesIn("data").contains(kAckMarker.arg("ST-1")));
        EXPECT_EQ(QFile::exists(folder.file(archived)), c.archived);
        EXPECT_EQ(QFile::exists(folder.file(rejected)), !c.archived);
        if (c.archived) {
            EXPECT_EQ(folder.read(archived), sampleEFile("ST-1"));
        }
        EXPECT_EQ(dateOfCurrentRet(kDeskClient), c.archived ? "06/30/2021" : "");
    }
}

// What an acceptance on record meets later: a rejection of the return sent again since, and a rejected
// marker an older version left beside the archived e-file. The accepted e-file, its confirmation and
// its filed period stay; nothing is marked rejected beside them.
TEST_F(AckProcessing, AnAcceptanceOnRecordKeepsItsEFileAndConfirmation) {
    ASSERT_NO_FATAL_FAILURE(pendingST1Again());
    ASSERT_TRUE(process(QByteArray::fromStdString(ack("ST-1", {"ST-1", 'A', "CONFA"}))).finished);
    folder.write("data/" + kAckMarker.arg("ST-1"), "sent again");
    clock.clock.set(clock.clock.now().addSecs(3600));
    printedTitles.clear();
    const efile::AckProcessingResult r = process(QByteArray::fromStdString(ack("ST-1", {"ST-1", 'R', "", "R00999"})));
    ASSERT_EQ(r.problems.size(), 1) << r.problems.join('\n').toStdString();
    EXPECT_TRUE(r.problems[0].contains("(Rejected) was not processed: the return was accepted before")) << r.problems[0].toStdString();
    EXPECT_TRUE(printedTitles.isEmpty());
    EXPECT_EQ(cfm("ST-1")[7], "Accepted");
    EXPECT_EQ(cfm("ST-1")[8].trimmed(), "CONFA");
    EXPECT_EQ(folder.read(archived), sampleEFile("ST-1"));
    EXPECT_FALSE(QFile::exists(folder.file(rejected)));
    EXPECT_EQ(folder.read("data/" + kAckMarker.arg("ST-1")), "sent again");  // as the preparer left it
    EXPECT_EQ(dateOfCurrentRet(kDeskClient), "06/30/2021");

    // The accepted e-file is not replaced by the rejected one an older version left; that marker goes.
    QFile::remove(folder.file("data/" + kAckMarker.arg("ST-1")));
    folder.write(rejected, "an older rejection");
    const efile::AckProcessingResult again = process(QByteArray::fromStdString(ack("ST-1", {"ST-1", 'A', "CONFA"})));
    EXPECT_TRUE(again.problems.isEmpty()) << again.problems.join('\n').toStdString();
    EXPECT_EQ(folder.read(archived), sampleEFile("ST-1"));
    EXPECT_FALSE(QFile::exists(folder.file(rejected)));
}

// One file of a reply that acknowledges two returns: the second return's page and confirmation carry
// nothing of the first's debit or errors.
TEST_F(AckProcessing, EachReturnOfAFileStartsWithAnEmptyBlock) {
    folder.write("data/Main Street Deli 87654321 20210630 ST-1.efr", "the deli's e-file");
    ScriptedAck first{"ST-1", 'E', "CONF0000000001", "E00123"};
    first.debitConfirmation = "PAY00000000001";
    std::string one = ack("ST-1", first);
    std::string two = ack("ST-1", {"ST-1", 'A', "CONF0000000002"});
    const size_t deliIbt = two.find("12345678");
    ASSERT_NE(deliIbt, std::string::npos);
    two.replace(deliIbt, 8, "87654321");
    // One file: the first return's lines without the file's trailer, the second's without its header.
    one.erase(one.rfind("***ST1V3.0***FTR"));
    two.erase(0, two.find("\r\n") + 2);
    const efile::AckProcessingResult r = process(QByteArray::fromStdString(one + two));
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    EXPECT_EQ(r.returns, 2);
    const QStringList corner = cfm("ST-1");
    EXPECT_EQ(corner.mid(7, 7), QStringList({"Accepted with Errors", "CONF0000000001", " ", "PAY00000000001", "125",
                                             "07/20/2021", "ST1  E00123"}));
    const QStringList deli = fromAnsi(folder.read("data/Archived Returns/2021 Returns/Main Street Deli 87654321 20210630 ST-1.cfm"))
                                 .split("\r\n");
    ASSERT_EQ(deli.size(), 15);
    EXPECT_EQ(deli[1], "Main Street Deli");
    EXPECT_EQ(deli.mid(7, 7), QStringList({"Accepted", "CONF0000000002", " ", "", "", "", ""}));
}

// Whether a reply was archived before is told by its bytes: also of the replies an older version
// archived, and never by a copy changed since.
TEST_F(AckProcessing, AReplyArchivedBeforeIsFoundByItsBytes) {
    const QByteArray reply = batch();
    // Kept by an older version, among others of its size.
    QByteArray other = reply;
    other.replace("CONF0000000001", "CONF0000000009");
    folder.write("data/Archived Returns/2021 Returns/20210701_090000.ack", other);
    folder.write("data/Archived Returns/2021 Returns/20210702_090000.ack", reply);
    folder.write("program/Response.ack", reply);
    EXPECT_TRUE(efile::replyArchivedAlready(efile::replyFilePath()));
    const efile::AckProcessingResult r = process(reply);
    EXPECT_EQ(r.archivedAs, archivePath() + "20210702_090000.ack");
    // A new reply of the same size is none of them; archived, it is found from then on.
    QByteArray fresh = reply;
    fresh.replace("CONF0000000001", "CONF0000000002");
    folder.write("program/Response.ack", fresh);
    EXPECT_FALSE(efile::replyArchivedAlready(efile::replyFilePath()));
    const efile::AckProcessingResult second = process(fresh);
    EXPECT_EQ(second.archivedAs, archivePath() + "20210720_140509.ack");
    folder.write("program/Response.ack", fresh);
    EXPECT_TRUE(efile::replyArchivedAlready(efile::replyFilePath()));
    // Its archive copy changed since (by hand): the reply is not taken as archived, and is archived anew.
    folder.write("data/Archived Returns/2021 Returns/20210720_140509.ack", other);
    EXPECT_FALSE(efile::replyArchivedAlready(efile::replyFilePath()));
    clock.clock.set(clock.clock.now().addSecs(60));
    const efile::AckProcessingResult third = process(fresh);
    EXPECT_EQ(third.archivedAs, archivePath() + "20210720_140609.ack");
    EXPECT_EQ(folder.read("data/Archived Returns/2021 Returns/20210720_140609.ack"), fresh);
    // An empty reply is never taken for one archived before.
    folder.write("program/Response.ack", "");
    EXPECT_FALSE(efile::replyArchivedAlready(efile::replyFilePath()));
}

TEST_F(AckProcessing, AReturnAcceptedAfterARejectionLosesItsRejectedMarker) {
    process(QByteArray::fromStdString(ack("ST-4", {"ST-4", 'R', "", "R00001"})));
    EXPECT_TRUE(filesIn("data").contains(kAckMarker.arg("ST-4") + "REJECTED"));
    // Corrected and sent again: a new pending marker, then accepted.
    folder.write("data/" + kAckMarker.arg("ST-4"), "corrected");
    process(QByteArray::fromStdString(ack("ST-4", {"ST-4", 'A', "CONF4"})));
    EXPECT_FALSE(filesIn("data").contains(kAckMarker.arg("ST-4") + "REJECTED"));
    EXPECT_FALSE(filesIn("data").contains(kAckMarker.arg("ST-4")));
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(kAckMarker.arg("ST-4")), "corrected");
}

TEST_F(AckProcessing, AReturnRejectedAgainReplacesItsEarlierRejectedMarker) {
    process(QByteArray::fromStdString(ack("ST-4", {"ST-4", 'R', "", "R00001"})));
    folder.write("data/" + kAckMarker.arg("ST-4"), "corrected");
    const efile::AckProcessingResult r = process(QByteArray::fromStdString(ack("ST-4", {"ST-4", 'R', "", "R00002"})));
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    EXPECT_EQ(filesIn("data").value(kAckMarker.arg("ST-4") + "REJECTED"), "corrected");
    EXPECT_FALSE(filesIn("data").contains(kAckMarker.arg("ST-4")));
}

TEST_F(AckProcessing, AClientWhoseNameAMarkerCannotHoldIsFoundByTheNameItsMarkerGives) {
    // The marker "Corner Market ..." was made for a client whose name holds characters a file name cannot:
    // two such clients give that marker name, and the first in name order is the one the marker was made for.
    db->execute("UPDATE Client SET ClientName = 'Corner/Market' WHERE ClientName = 'Corner Market'");
    addClient(*db, sampleClient("Corner:Market", {{"IBTNo", "1234-5678"}}));
    addClient(*db, sampleClient("Corner Marke", {{"IBTNo", "1234-5678"}}));
    const efile::AckProcessingResult r = process(batch());
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
    EXPECT_EQ(dateOfCurrentRet("Corner/Market"), "06/30/2021");
    EXPECT_EQ(dateOfCurrentRet("Corner:Market"), "");
    EXPECT_EQ(dateOfCurrentRet("Corner Marke"), "");
    // Renamed since: no client gives the marker's name, and none is changed.
    db->execute("UPDATE Client SET ClientName = 'Market on the Corner' WHERE ClientName = 'Corner/Market'");
    db->execute("UPDATE Client SET ClientName = 'Market:Corner' WHERE ClientName = 'Corner:Market'");
    folder.write("data/" + kAckMarker.arg("ST-14"), sampleEFile("ST-14"));
    const efile::AckProcessingResult later = process(QByteArray::fromStdString(ack("ST-14", {"ST-14", 'A', "C14"})));
    EXPECT_TRUE(later.problems.isEmpty()) << later.problems.join('\n').toStdString();
    EXPECT_EQ(dateOfCurrentRet("Market on the Corner"), "06/30/2021");  // from the first reply
    EXPECT_EQ(dateOfCurrentRet("Market:Corner"), "");
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").value(kAckMarker.arg("ST-14")), sampleEFile("ST-14"));
}

// The box shows the first problems; a file beside the archived reply keeps the first thousand and the
// count of them all, the owner's only as the reply is.
TEST_F(AckProcessing, AReplyOfManyBadLinesShowsTheFirstProblemsAndKeepsTheFirstThousandInAFile) {
    const UmaskScope umask(022);
    QByteArray reply = batch();
    for (int i = 1; i <= 2000; ++i) reply += QStringLiteral("junk line %1\r\n").arg(i).toLatin1();
    const int first = int(batch().count("\r\n")) + 1;  // the first junk line's number
    const efile::AckProcessingResult r = process(reply);
    ASSERT_EQ(r.problems.size(), 1000);
    EXPECT_EQ(r.problemsInAll, 2000);
    EXPECT_EQ(r.returns, 3);
    const QString box = efile::ackProblemsText(r);
    const QStringList lines = box.split('\r');
    const QString list = folder.file("data/Archived Returns/2021 Returns/20210720_140509_problems.txt");
    ASSERT_EQ(lines.size(), 24) << box.toStdString();
    EXPECT_EQ(lines[0], "While processing the acknowledgements:");
    EXPECT_EQ(lines[2], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 1\"); it was skipped.").arg(first));
    EXPECT_EQ(lines[21], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 20\"); it was skipped.").arg(first + 19));
    EXPECT_EQ(lines[22], "");
    EXPECT_EQ(lines[23], "2000 problems in all: the first 1000 are in " + list + ".");
    const QStringList written = fromAnsi(folder.read("data/Archived Returns/2021 Returns/20210720_140509_problems.txt")).split("\r\n");
    ASSERT_EQ(written.size(), 1002);
    EXPECT_EQ(written[0], lines[2]);
    EXPECT_EQ(written[999], QStringLiteral("Line %1 of the reply has no known record class (\"junk line 1000\"); it was skipped.").arg(first + 999));
    EXPECT_EQ(written[1000], "2000 problems in all; the first 1000 are listed.");
    EXPECT_EQ(written[1001], "");
    EXPECT_EQ(modeOf(list), 0600);

    // A list that is whole says so.
    clock.clock.set(clock.clock.now().addSecs(60));
    QByteArray some;
    for (int i = 1; i <= 30; ++i) some += QStringLiteral("junk line %1\r\n").arg(i).toLatin1();
    const efile::AckProcessingResult thirty = process(some);
    const QString thirtyList = folder.file("data/Archived Returns/2021 Returns/20210720_140609_problems.txt");
    EXPECT_TRUE(efile::ackProblemsText(thirty).endsWith("30 problems in all: the whole list is in " + thirtyList + "."));
    EXPECT_EQ(fromAnsi(folder.read("data/Archived Returns/2021 Returns/20210720_140609_problems.txt")).split("\r\n").size(), 31);

    // Twenty problems are shown whole, and no file is written.
    clock.clock.set(clock.clock.now().addSecs(60));
    QByteArray few;
    for (int i = 1; i <= 20; ++i) few += QStringLiteral("junk line %1\r\n").arg(i).toLatin1();
    const efile::AckProcessingResult small = process(few);
    EXPECT_EQ(efile::ackProblemsText(small), "While processing the acknowledgements:\r\r" + small.problems.join('\r'));
    EXPECT_FALSE(QFile::exists(folder.file("data/Archived Returns/2021 Returns/20210720_140709_problems.txt")));
}

// 16 MiB of lines of "x": read a line at a time, each line counted, the first thousand kept; the reply
// archived as received and done with.
TEST_F(AckProcessing, AHostileReplyOfJunkLinesIsCountedNotKeptWhole) {
    QByteArray junk;
    junk.reserve(16 << 20);
    while (junk.size() + 3 <= (16 << 20)) junk += "x\r\n";
    const qsizetype lineCount = junk.size() / 3;
    const efile::AckProcessingResult r = process(junk);
    EXPECT_TRUE(r.archived);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.returns, 0);
    EXPECT_EQ(r.problemsInAll, lineCount);
    ASSERT_EQ(r.problems.size(), 1000);
    EXPECT_EQ(r.problems[999], "Line 1000 of the reply has no known record class (\"x\"); it was skipped.");
    EXPECT_EQ(folder.read("data/Archived Returns/2021 Returns/" + QFileInfo(r.archivedAs).fileName()), junk);
    const QString box = efile::ackProblemsText(r);
    const QString list = efile::ackProblemsPath(r);
    EXPECT_TRUE(box.endsWith(QStringLiteral("%1 problems in all: the first 1000 are in %2.").arg(lineCount).arg(list)))
        << box.right(200).toStdString();
    EXPECT_LT(QFileInfo(list).size(), 100 * 1000);  // about 70 bytes a problem kept
    EXPECT_EQ(modeOf(list), 0600);
    EXPECT_TRUE(filesIn("data").contains(kAckMarker.arg("ST-1")));
}

TEST_F(AckProcessing, AnEmptyReplyIsOnlyArchivedOnce) {
    const efile::AckProcessingResult first = process(QByteArray());
    EXPECT_TRUE(first.archived);
    EXPECT_EQ(first.records, 0);
    clock.clock.set(clock.clock.now().addSecs(60));
    const efile::AckProcessingResult second = process(QByteArray());
    EXPECT_EQ(second.archivedAs, first.archivedAs);
    EXPECT_EQ(filesIn("data/Archived Returns/2021 Returns").keys(), QStringList({"20210720_140509.ack"}));
    EXPECT_TRUE(printedTitles.isEmpty());
}

}  // namespace
}  // namespace vesk::test
