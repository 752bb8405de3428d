// From process start to the main window, on the offscreen platform, with a client database of 0,
// 1,000 and 100,000 clients; `peak_MiB` is the largest resident size a started program reached.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "dao/DaoError.h"
#include "dao/Database.h"

namespace {

// Adds `count` clients to the database at `path` in one transaction.
bool addClients(const QString& path, int count) {
    try {
        auto db = vesk::dao::Database::open(path);
        vesk::dao::Transaction t(*db);
        for (int i = 0; i < count; ++i)
            db->execute(QStringLiteral("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet, LocCode, "
                                       "GenRateX, Addr1, FilingType) VALUES (?, ?, 'Mo', 'JUN 2021', '016-0001-1', "
                                       "'XRDR.X', '100 Main St', 'eFile')"),
                        {QStringLiteral("Client %1 Hardware & Supply").arg(i, 6, 10, QLatin1Char('0')),
                         QString::number(10000000 + i)});
        t.commit();
        return true;
    } catch (const vesk::dao::DaoError&) {
        return false;
    }
}

void BM_StartToMainWindow(benchmark::State& state) {
    QTemporaryDir home;
    const QString data = home.path() + "/My VeskTaxIL Data/";
    QDir().mkpath(data);
    QFile::copy(VESK_STAGE_DIR "/empty/vesk_il.cdb", data + "vesk_il.cdb");
    QFile(data + "vesk_il.cdb").setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!addClients(data + "vesk_il.cdb", int(state.range(0)))) {
        state.SkipWithError("the clients could not be added");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(VESK_STAGE_DIR "/VeskTaxIL", {"--exit-after-start"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("VeskTaxIL did not start and end cleanly");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);  // the largest child of this process so far
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
// The empty start first: the peak counter is the largest child so far.
BENCHMARK(BM_StartToMainWindow)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
