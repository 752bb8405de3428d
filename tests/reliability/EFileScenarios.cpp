// The e-file scenarios of the crash tests.
#include "EFileScenarios.h"

#include <QDir>
#include <QFile>

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "core/Databases.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/EFileSet.h"
#include "worksheet/ClientLoad.h"
#include "core/Globals.h"
#include "efile/AckCycle.h"
#include "efile/EFileCells.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "support/StagedFiles.h"
#include "support/gateway/TestGateway.h"
#include "worksheet/MainView.h"
#include "worksheet/cells/PeriodCells.h"
#include "ScenarioData.h"

namespace vesk::test {
namespace {

const char kEtin[] = "ETIN0001";

void writeScript(const QString& path, const QByteArray& script) {
    writeBytes(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The program's clock, standing still at the time of the fetch; each 2-second step of a wait lasts
// until the transmitter under way has ended, so no wait takes longer than the transmitter needs.
class TransmitterClock : public Clock {
public:
    // A workstation of the roads says the road's today (VESK_TODAY, yyyy-MM-dd), so that its returns are
    // of the road's period.
    QDateTime now() const override {
        const QDate today = QDate::fromString(qEnvironmentVariable("VESK_TODAY"), Qt::ISODate);
        return today.isValid() ? QDateTime(today, QTime(10, 30)) : QDateTime(QDate(2021, 7, 20), QTime(14, 5, 9));
    }
    void sleep(int ms) override {
        if (efile::TransmitterRun* run = efile::runningTransmitter()) (void)run->waitForEnd(ms);
    }
};

// The state of the program an e-file command or Get Ack's works in: the data folder A with its
// archive, the ETIN and password, the client database open as at start.
void useTransmitterClock() {
    static TransmitterClock clock;
    setClock(&clock);
}

void startEFileDesk(const ScenarioFolders& f) {
    useTransmitterClock();
    Globals& g = gbl();
    g.gblDataPath = f.dataA();
    setTaxYearValues();
    g.gblETIN = kEtin;
    g.gblEFilePassword = QStringLiteral("s3cret-Pw");
    g.gblNoPreview = QStringLiteral("1");
}

// The stand-in for Carrowind in the pending scenario: it takes the e-file and leaves the gateway's receipt.
QByteArray receivingTransmitter() {
    return "#!/bin/sh\ncat >/dev/null\ncp receipt.txt Response.ack\n";
}

// The stand-in for Carrowind in the late receipt scenario: it says it has started, then sends until
// the test lets the gateway answer (the file go; at most half a minute), and leaves the receipt whole;
// or, when the test has also left the file noreceipt, ends as after a reply cut off (status 2).
QByteArray slowReceivingTransmitter() {
    return "#!/bin/sh\ncat >/dev/null\n: > started\n"
           "n=0\nwhile [ ! -f go ]; do n=$((n+1)); [ $n -gt 600 ] && exit 1; sleep 0.05; done\n"
           "[ -f noreceipt ] && exit 2\n"
           "cp receipt.txt Response.part && mv Response.part Response.ack\n";
}

// The stand-in for Carrowind in the acknowledgement scenario: a NewAck fetch hands out new.ack once
// (kept as last.ack) and nothing after; a LastAck fetch hands out last.ack again.
QByteArray acknowledgingTransmitter() {
    return "#!/bin/sh\n"
           "cat >/dev/null\n"
           "case \"$3\" in\n"
           "LastAck) cp last.ack Response.ack ;;\n"
           "*) if [ -f new.ack ]; then mv new.ack last.ack; cp last.ack Response.ack; else : > Response.ack; fi ;;\n"
           "esac\n";
}

}  // namespace

void useWorkstationClock() { useTransmitterClock(); }

bool isEFileScenario(const QString& scenario) {
    return scenario == "pending" || scenario == "late" || scenario == "acks" || scenario == "efile";
}

QString acmeMarker(const QString& form) {
    return efile::pendingMarkerName(QStringLiteral("Acme"), QStringLiteral("12345678"), QStringLiteral("20210630"), form);
}

QByteArray acknowledgementBatch() {
    const std::string stamp = "20210720093015";
    const ScriptedAck accepted{"ST-1", 'A', "CONF0000000001"};
    const ScriptedAck rejected{"ST-8", 'R', "", "R00456"};
    return QByteArray::fromStdString(TestGateway::ackReplyFor(sampleEFile("ST-1").toStdString(), accepted, stamp) +
                                     TestGateway::ackReplyFor(sampleEFile("ST-8").toStdString(), rejected, stamp));
}

QByteArray earlierRejectedEFile() { return sampleEFile("ST-8").replace("0000012500", "0000009900"); }
QByteArray olderPendingEFile() { return sampleEFile("ST-1").replace("0000012500", "0000011100"); }

void prepareEFileScenario(const QString& scenario, const ScenarioFolders& f) {
    QDir().mkpath(f.archiveYear(f.dataA()));
    if (scenario == "efile") {
        // A client, the template, and the work file of an earlier e-file.
        makeDataFolder(f, f.dataA(), {QStringLiteral("Acme")});
        need(copyStagedFile(QStringLiteral("Prog.vts"), f.program() + "/Prog.vts"), "no staged template");
        writeBytes(fixedPaths().eFileWorkFolder + "/STeFile.TXT", olderPendingEFile());
    } else if (scenario == "pending" || scenario == "late") {
        // A return written into the work folder, none of its e-files pending.
        writeBytes(fixedPaths().eFileWorkFolder + "/STeFile.TXT", sampleEFile("ST-1"));
        writeBytes(f.program() + "/receipt.txt",
                   QByteArray::fromStdString(TestGateway::receiptFor("DocID", size_t(sampleEFile("ST-1").size()))));
        writeScript(f.program() + "/Carrowind",
                    scenario == "pending" ? receivingTransmitter() : slowReceivingTransmitter());
    } else {
        // Two returns pending, ST-8 rejected once before; the state's batch waits for the next fetch.
        makeDataFolder(f, f.dataA(), {QStringLiteral("Acme")});
        writeBytes(f.dataA() + acmeMarker("ST-1"), sampleEFile("ST-1"));
        writeBytes(f.dataA() + acmeMarker("ST-8"), sampleEFile("ST-8"));
        writeBytes(f.dataA() + acmeMarker("ST-8") + "REJECTED", earlierRejectedEFile());
        need(copyStagedFile(QStringLiteral("Prog.vts"), f.program() + "/Prog.vts"), "no staged template");
        writeBytes(f.program() + "/new.ack", acknowledgementBatch());
        writeScript(f.program() + "/Carrowind", acknowledgingTransmitter());
    }
}

void runEFileScenario(const QString& scenario, const ScenarioFolders& f) {
    startEFileDesk(f);
    if (scenario == "efile") {
        // The client's return loaded from the template as picking it loads it, then its ST-1 e-file written.
        auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
        auto rs = db->openTable(QStringLiteral("Client"));
        need(FindClient(*rs, QStringLiteral("Acme")), "no client Acme");
        book::Workbook book;
        need(bool(loadTemplate(book)), "the template does not read");
        loadSingleSiteClient(book, *rs, DataFolderKey(*db));
        need(bool(efile::WriteSingleSiteST1EFile(book, rs->value(QStringLiteral("PrepFlag")))), "the e-file was not written");
    } else if (scenario == "pending" || scenario == "late") {
        // The ST-1 of the open return sent and received: its e-file kept as the pending marker.
        gbl().gblClientName = QStringLiteral("Acme");
        book::Workbook openReturn;
        putText(openReturn, efile::ecells::BF206, QStringLiteral("12345678"));
        putText(openReturn, PeriodCells::kEnd, QStringLiteral("20210630"));
        need(efile::TransmitEFile(openReturn, efile::EFileForm::ST1) == efile::TransmitOutcome::Received,
             "the return was not received");
    } else {
        // Get Ack's, with the client database open as the program keeps it.
        OpenDatabases();
        need(databases().dbClients != nullptr, "the client database did not open");
        setClientHandlesSource([] {
            OpenDatabaseHandles& d = databases();
            return ClientHandles{d.dbClients.get(), d.rsClient.get(), d.rsClientList.get()};
        });
        book::Workbook statusBook;
        efile::RunAcknowledgementCycle(statusBook);
        setClientHandlesSource(nullptr);
        CloseDatabases();
    }
}

QString sendFromWorkstation(const book::Workbook& openReturn, const QString& program, const ScenarioFolders& f) {
    const QString dataPath = gbl().gblDataPath;
    startEFileDesk(f);
    gbl().gblDataPath = dataPath;
    setHomeFolder(program + "/home");  // the workstation's own e-file work folder
    QDir().mkpath(fixedPaths().eFileWorkFolder);
    writeBytes(fixedPaths().eFileWorkFolder + "/STeFile.TXT", sampleEFile("ST-1"));
    writeScript(program + "/Carrowind",
                "#!/bin/sh\ncat >/dev/null\n: > started\n"
                "n=0\nwhile [ ! -f ../go ]; do n=$((n+1)); [ $n -gt 600 ] && exit 3; sleep 0.05; done\n"
                "echo RECEIVED > Response.part && mv Response.part Response.ack\n");
    switch (efile::TransmitEFile(openReturn, efile::EFileForm::ST1)) {
    case efile::TransmitOutcome::Received: return QStringLiteral("received");
    case efile::TransmitOutcome::MayHaveBeenReceived: return QStringLiteral("may have been received");
    case efile::TransmitOutcome::Failed: return QStringLiteral("failed");
    case efile::TransmitOutcome::NotStarted: break;
    }
    return QStringLiteral("not started");
}

void recoverEFileScenario(const QString& scenario, const ScenarioFolders& f) {
    if (scenario == "efile") {
        runEFileScenario(scenario, f);
    } else if (scenario == "pending" || scenario == "late") {
        startEFileDesk(f);
        efile::FinishInterruptedTransmission();
    } else {
        runEFileScenario(scenario, f);
    }
}

}  // namespace vesk::test
