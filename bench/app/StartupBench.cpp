// From process start to the main window with an empty client database, on the offscreen platform.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StartToMainWindow(benchmark::State& state) {
    QTemporaryDir home;
    const QString data = home.path() + "/My VeskTaxIL Data/";
    QDir().mkpath(data);
    QFile::copy(VESK_STAGE_DIR "/empty/vesk_il.cdb", data + "vesk_il.cdb");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(VESK_STAGE_DIR "/VeskTaxIL", {"--exit-after-start"});
        if (!p.waitForFinished(10000) || p.exitCode() != 0) {
            state.SkipWithError("VeskTaxIL did not start and end cleanly");
            break;
        }
    }
}
BENCHMARK(BM_StartToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
