// The DOS client file imported into a client database of 10,000 clients after a pick (the client table
// left in name order): 1,000, 10,000 and 100,000 records, each checked against every client and every
// record before it for a saved return file they would share. The database lies in memory where the
// machine has a memory disk, so that the cost shown is the import's own, not the disk's wait for each
// client written.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "clients/ClientRecord.h"
#include "clients/DosImport.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace {

using namespace vesk;

constexpr int kPracticeClients = 10000;

QString scratchFolder() { return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath(); }

clients::DosClientFile recordsOf(int count) {
    clients::DosClientFile file;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Imported %1 Diner").arg(i, 6, 10, QLatin1Char('0'));
        file.records.append({QStringLiteral("Business ") + name, "1 Main", "Town IL", "", "", "Labor", name, "1234-5678",
                             "016-0001-1", "", "", "", "Other 1", "Other 2", "(312)555-1212", "0", "XRDCH.X", "Diner"});
    }
    return file;
}

void BM_DosImportAfterAPick(benchmark::State& state) {
    const int records = int(state.range(0));
    const clients::DosClientFile file = recordsOf(records);
    QFile script(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
    script.open(QIODevice::ReadOnly);
    const QString schema = QString::fromUtf8(script.readAll());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(scratchFolder() + QStringLiteral("/vesk-dos-XXXXXX"));
        auto db = dao::Database::create(dir.filePath(QStringLiteral("vesk_il.cdb")));
        db->executeScript(schema);
        {
            dao::Transaction t(*db);
            for (int i = 0; i < kPracticeClients; ++i)
                db->execute(QStringLiteral("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer) VALUES (?, '1234-5678', 'Mo')"),
                            {QStringLiteral("Client %1 O'Neil").arg((i * 7919) % kPracticeClients, 5, 10, QLatin1Char('0'))});
            t.commit();
        }
        auto rsClient = db->openTable(QStringLiteral("Client"));
        FindClient(*rsClient, QStringLiteral("Client 05000 O'Neil"));  // the pick
        state.ResumeTiming();
        const clients::DosImportReport report = clients::importDosClients(*rsClient, file);
        if (report.imported != records) state.SkipWithError("a record was not imported");
    }
}
BENCHMARK(BM_DosImportAfterAPick)->ArgName("records")->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The import as the program runs it: the file checked, then read and imported a record at a time into a
// client database of the temporary folder (on the disk, as the data folder is), a thousand rows to a
// transaction.
void BM_DosImportFromAFile(benchmark::State& state) {
    const int records = int(state.range(0));
    QFile script(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
    script.open(QIODevice::ReadOnly);
    const QString schema = QString::fromUtf8(script.readAll());
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vesk-dos-XXXXXX"));
        QFile vtc(dir.filePath(QStringLiteral("CLIENTS.VTC")));
        vtc.open(QIODevice::WriteOnly);
        for (const QStringList& record : recordsOf(records).records) {
            QStringList quoted;
            for (const QString& value : record) quoted << '"' + value + '"';
            vtc.write(quoted.join(',').toLatin1() + "\r\n");
        }
        vtc.close();
        auto db = dao::Database::create(dir.filePath(QStringLiteral("vesk_il.cdb")));
        db->executeScript(schema);
        auto rsClient = db->openTable(QStringLiteral("Client"));
        vtc.open(QIODevice::ReadOnly);
        state.ResumeTiming();
        if (!clients::refusalOfDosClientFile(vtc).isEmpty()) state.SkipWithError("the file was refused");
        const clients::DosImportReport report = clients::importDosClientStream(*db, *rsClient, vtc, {});
        if (report.imported != records) state.SkipWithError("a record was not imported");
    }
}
BENCHMARK(BM_DosImportFromAFile)->ArgName("records")->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
