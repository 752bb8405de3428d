// The client database with 10,000 clients: a seek by name, reading the client list, and opening both
// databases with the recordsets the start-up opens.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "dao/ClientSchema.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace {

using namespace vesk;
using dao::Database;

constexpr int kClients = 10000;

QString clientName(int i) { return QStringLiteral("Client %1 O'Neil").arg(i, 5, 10, QLatin1Char('0')); }

// One client database of 10,000 clients for every benchmark of the run.
const QString& clientDatabase() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/vesk_il.cdb");
        QFile script(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
        script.open(QIODevice::ReadOnly);
        auto db = Database::create(file);
        db->executeScript(QString::fromUtf8(script.readAll()));
        dao::Transaction t(*db);
        for (int i = 0; i < kClients; ++i)
            db->execute(QStringLiteral("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet, Addr1) "
                                       "VALUES (?, '1234-5678', 'Mo', '12/2021', 'Some Street 1')"),
                        {clientName(i)});
        t.commit();
        return file;
    }();
    return path;
}

void BM_SeekClient(benchmark::State& state) {
    auto db = Database::open(clientDatabase());
    auto rsClient = db->openTable("Client");
    rsClient->setIndex("PrimaryKey");
    int i = 0;
    for (auto _ : state) {
        rsClient->seek("=", clientName((i++ * 7919) % kClients).toUpper());
        benchmark::DoNotOptimize(rsClient->value("Addr1"));
    }
}
BENCHMARK(BM_SeekClient)->Unit(benchmark::kMicrosecond);

void BM_ReadClientList(benchmark::State& state) {
    auto db = Database::open(clientDatabase());
    auto rsClientList = db->openDynaset(QStringLiteral("SELECT * FROM ClientList"));
    for (auto _ : state) {
        rsClientList->requery();
        long long length = 0;
        for (; !rsClientList->eof(); rsClientList->moveNext()) {
            length += rsClientList->value("ClientName").toString().size() + rsClientList->value("IBTNo").toString().size() +
                      rsClientList->value("MoQtrYrPayer").toString().size() +
                      rsClientList->value("DateOfCurrentRet").toString().size();
        }
        benchmark::DoNotOptimize(length);
    }
}
BENCHMARK(BM_ReadClientList)->Unit(benchmark::kMillisecond);

void BM_OpenDatabases(benchmark::State& state) {
    const QString rates = QStringLiteral(VESK_STAGE_DIR "/st25.mdb");
    for (auto _ : state) {
        auto dbClients = Database::open(clientDatabase());
        auto dbST25 = Database::open(rates, dao::Access::ReadOnly);
        if (!IsDatabaseSchemaCurrent(*dbClients)) state.SkipWithError("not current");
        auto rsClient = dbClients->openTable("Client");
        auto rsClientList = dbClients->openDynaset(QStringLiteral("SELECT * FROM ClientList"));
        rsClient->moveLast();
        rsClient->moveFirst();
        rsClient->movePrevious();
        auto rsST2Sites = dbClients->openTable("ST2Sites");
        benchmark::DoNotOptimize(rsST2Sites.get());
    }
}
BENCHMARK(BM_OpenDatabases)->Unit(benchmark::kMillisecond);

}  // namespace
