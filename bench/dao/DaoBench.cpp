// The client database with 10,000 clients: a seek by name, reading the client list, and opening both
// databases with the recordsets the start-up opens. BM_WalkClients: every client of a database of 1,000,
// 10,000 or 100,000 visited by the table recordset, in the table's own order and in name order (as a pick
// leaves it).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "dao/ClientSchema.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace {

using namespace vesk;
using dao::Database;

// The size of the shared database and also the modulus in BM_SeekClient. The two must agree, or
// seeks would ask for names that were never inserted.
constexpr int kClients = 10000;

// The number is padded to five digits so that text order equals number order, which holds up to
// 100,000 clients (00000 to 99999).
QString clientName(int i) { return QStringLiteral("Client %1 O'Neil").arg(i, 5, 10, QLatin1Char('0')); }

// A client database of `clients` clients, made once a run.
QString clientDatabaseOf(int clients) {
    // Both statics outlive a single call, because the benchmark library may call a benchmark
    // function several times while it settles the iteration count. The folder and its databases
    // are removed when the process ends.
    static QTemporaryDir dir;
    static std::map<int, QString> made;
    auto it = made.find(clients);
    if (it != made.end()) return it->second;
    const QString file = dir.path() + QStringLiteral("/clients%1.cdb").arg(clients);
    QFile script(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
    script.open(QIODevice::ReadOnly);
    auto db = Database::create(file);
    db->executeScript(QString::fromUtf8(script.readAll()));
    // One transaction covers all the inserts. The multiplier 7919 shares no factor with the counts
    // used here, so each name comes up exactly once: with 10,000 clients the order begins 0, 7919,
    // 5838.
    dao::Transaction t(*db);
    // Inserted out of name order, as clients come over the years.
    for (int i = 0; i < clients; ++i)
        db->execute(QStringLiteral("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet, Addr1) "
                                   "VALUES (?, '1234-5678', 'Mo', '12/2021', 'Some Street 1')"),
                    {clientName(int((qint64(i) * 7919) % clients))});
    t.commit();
    // The path is remembered only after the commit, so a later call is never handed a database
    // whose filling was broken off by an exception.
    return made[clients] = file;
}

// One client database of 10,000 clients for every benchmark of the run.
QString clientDatabase() { return clientDatabaseOf(kClients); }

// An empty `index` gives the table's own order. The database is built and opened before the loop,
// so only the walk is timed.
void walkClients(benchmark::State& state, const QString& index) {
    const int clients = int(state.range(0));
    auto db = Database::open(clientDatabaseOf(clients));
    auto rsClient = db->openTable("Client");
    rsClient->setIndex(index);
    for (auto _ : state) {
        int seen = 0;
        // Going back to the first record lets every pass cover the whole table, and the count
        // proves that none was left out.
        for (rsClient->moveFirst(); !rsClient->eof(); rsClient->moveNext()) ++seen;
        if (seen != clients) state.SkipWithError("a client was missed");
    }
}
void BM_WalkClientsInTableOrder(benchmark::State& state) { walkClients(state, QString()); }
void BM_WalkClientsInNameOrder(benchmark::State& state) { walkClients(state, QStringLiteral("PrimaryKey")); }
BENCHMARK(BM_WalkClientsInTableOrder)->ArgName("clients")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkClientsInNameOrder)->ArgName("clients")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SeekClient(benchmark::State& state) {
    auto db = Database::open(clientDatabase());
    auto rsClient = db->openTable("Client");
    rsClient->setIndex("PrimaryKey");
    int i = 0;
    for (auto _ : state) {
        // Successive seeks land far apart (00000, 07919, 05838) instead of on neighbours. The key
        // is in upper case while the stored names are mixed, so a match needs an index that
        // ignores case.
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
        // There is no move to the first record here: the loop relies on the requery to start
        // there. Summing the lengths makes use of every field read.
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
    // The handles are local to the pass and are released in reverse order, recordsets before their
    // databases, so closing is timed along with opening.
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
