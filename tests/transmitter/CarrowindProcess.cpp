// Runs the real Carrowind executable for a test.
#include "CarrowindProcess.h"
#include "support/StagedFiles.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace vesk::test {

QString carrowindPath() {
    return stagedFile("Carrowind");
}

std::unique_ptr<QProcess> startCarrowind(const QString& workDir, const QStringList& args, const QByteArray& input) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("CARROWIND_TEST_ANSWER_BOXES"), QStringLiteral("1"));
    // The gateway is on loopback: no proxy of the machine may stand between.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QLatin1String(name));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workDir);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is dropped at the source, so stdErr in the result holds standard error
    // alone.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(carrowindPath(), args);
    // When the start fails within 10 seconds, writing and closing are skipped and the process is
    // returned all the same; the caller gets no error from here.
    if (process->waitForStarted(10000)) {
        if (!input.isEmpty()) {
            process->write(input);
            process->waitForBytesWritten(5000);  // no event loop runs while a test waits on the gateway
        }
        // Closed for empty input too: a program that reads on past the password meets the end of
        // input instead of waiting.
        process->closeWriteChannel();
    }
    return process;
}

CarrowindResult finishCarrowind(QProcess& process, int timeoutMs) {
    CarrowindResult result;
    QElapsedTimer clock;
    // Counted from here, not from the program's start: starting it and writing its input are left
    // out, the wait of up to 5 seconds after a kill is included.
    clock.start();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.milliseconds = clock.elapsed();
    // A crashed or killed process has no exit code of its own; -1 keeps it apart from the statuses
    // 0 to 3 the tests expect.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.stdErr = process.readAllStandardError();
    return result;
}

CarrowindResult runCarrowind(const QString& workDir, const QStringList& args, const QByteArray& input, int timeoutMs) {
    auto process = startCarrowind(workDir, args, input);
    return finishCarrowind(*process, timeoutMs);
}

}  // namespace vesk::test
