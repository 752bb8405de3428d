// Runs the real Carrowind executable of the staged program folder for a test, in a given working
// folder, with its message boxes answering themselves.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace vesk::test {

struct CarrowindResult {
    bool finished = false;  // false: it was still running at the time limit (and was killed)
    int exitCode = -1;
    QByteArray stdErr;
    qint64 milliseconds = 0;
};

QString carrowindPath();

// Starts Carrowind in `workDir` with `args`, writes `input` to its standard input and closes it.
std::unique_ptr<QProcess> startCarrowind(const QString& workDir, const QStringList& args, const QByteArray& input);

// Waits for a started Carrowind; kills it when it runs past `timeoutMs`.
CarrowindResult finishCarrowind(QProcess& process, int timeoutMs = 20000);

// Starts Carrowind and waits for it.
CarrowindResult runCarrowind(const QString& workDir, const QStringList& args, const QByteArray& input = QByteArray(),
                             int timeoutMs = 20000);

}  // namespace vesk::test
