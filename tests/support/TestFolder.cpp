// Temporary folders for tests.
#include "support/TestFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include "platform/Paths.h"

#include <sys/stat.h>

namespace vesk::test {

// Creates a temporary folder with program and home folders inside and points the process's fixed
// paths there until the object goes. Since those paths are global, two such objects should not
// overlap. The free functions read files, permission bits and the output of other processes.
TestFolder::TestFolder() {
    EXPECT_TRUE(dir_.isValid());
    QDir().mkpath(programFolder());
    QDir().mkpath(home());
    vesk::setProgramFolder(programFolder());
    vesk::setHomeFolder(home());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home() + "/.config");
}

TestFolder::~TestFolder() {
    vesk::setProgramFolder(QString());
    vesk::setHomeFolder(QString());
}

void TestFolder::write(const QString& relative, const QByteArray& bytes) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile f(full);
    // The assertion leaves only this function; the calling test runs on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << full.toStdString();
    f.write(bytes);
}

QByteArray TestFolder::read(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// umask() returns the old mask while it sets the new one, so one call both saves and changes it.
UmaskScope::UmaskScope(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}
UmaskScope::~UmaskScope() { ::umask(static_cast<mode_t>(previous_)); }

int modeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return -1;
    // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100600
    // becomes 0600.
    return static_cast<int>(info.st_mode & 07777);
}

QByteArray waitForFileEnding(const QString& path, const QByteArray& ending, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // Opened afresh in each round, so a file that appears late or is replaced is found. A
        // half-written one fails the ending test and is read again 10 ms later.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes.endsWith(ending)) return bytes;
        }
        QThread::msleep(10);
    }
    return QByteArray();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sourceFile(const QString& relative) {
    QFile f(QStringLiteral(VESK_SOURCE_DIR) + '/' + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

}  // namespace vesk::test
