// Posting a 10 KB e-file with the real Carrowind executable to the local test gateway: the time from
// starting the process to its exit, TLS handshake, request and Response.ack included.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/gateway/TestGateway.h"

namespace {

void BM_PostTenKilobyteEFile(benchmark::State& state) {
    vesk::test::TestGateway gateway;
    QTemporaryDir work;
    gateway.writeTransmitterSettings(work.path());
    const QString efile = QDir(work.path()).filePath(QStringLiteral("STeFile.TXT"));
    QFile file(efile);
    file.open(QIODevice::WriteOnly);
    QByteArray line(118, 'X');
    line.append("\r\n");
    file.write(line.repeated(10240 / line.size() + 1).left(10240));
    file.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QLatin1String(proxy));
    const QStringList args = {QStringLiteral("ETIN0001"), QStringLiteral("-"), QStringLiteral("DocID"), efile,
                              QStringLiteral("0")};
    int failures = 0;
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(VESK_STAGE_DIR "/Carrowind"), args);
        process.waitForStarted();
        process.write("s3cret-Pw\r\n");
        process.waitForBytesWritten();
        process.closeWriteChannel();
        process.waitForFinished(20000);
        if (process.exitCode() != 0) ++failures;
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    const double cpu = ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    // CPU time of one Carrowind run, which a busy machine disturbs less than the elapsed time.
    state.counters["carrowind_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["failures"] = failures;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 10240);
}
BENCHMARK(BM_PostTenKilobyteEFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
