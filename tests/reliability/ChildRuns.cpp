// Running the write child, and the folder copies of the crash and disk-full tests.
#include "ChildRuns.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "ScenarioChecks.h"

namespace vesk::test {

ChildRun runChild(const QString& mode, const QString& scenario, const QString& root, const QProcessEnvironment& extra) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(VESK_WRITE_CHILD), {mode, scenario, root});
    EXPECT_TRUE(child.waitForFinished(120000)) << "the child did not finish";
    return {child.exitStatus() == QProcess::CrashExit, child.exitCode(), child.readAllStandardOutput(),
            child.readAllStandardError()};
}

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

std::map<QString, QByteArray> filesBelow(const QString& root) {
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(".cdb") || path.endsWith(".cdb-journal")) continue;
        // A temporary file a crashed write left waits for the next start (KilledWriteLeftovers).
        if (isWriteLeftover(it.fileName())) continue;
        // The transmitters' lock, made empty by the first transmitter started there, holds no state: a
        // send the program's end cut short before its transmitter started leaves none.
        if (it.fileName() == QLatin1String("Carrowind.lck")) continue;
        QFile f(path);
        files[path.mid(root.size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

QStringList differingFiles(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b) {
    QStringList names;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end()) names << name + " (only before)";
        else if (other->second != bytes) names << name;
    }
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) names << name + " (only after)";
    return names;
}

void restore(const QString& prepared, const QString& work) {
    QDir folder(work);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.isDir() && !entry.isSymLink()) QDir(entry.filePath()).removeRecursively();
        else QFile::remove(entry.filePath());
    }
    copyTree(prepared, work);
}

}  // namespace vesk::test
