// A temporary folder for one test, with the program folder and the home folder (the fixed paths)
// pointed inside it. Everything is restored and removed when the object goes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vesk::test {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString programFolder() const { return path() + "/program"; }
    QString home() const { return path() + "/home"; }
    QString file(const QString& relative) const { return path() + '/' + relative; }

    // Writes bytes to a file below the folder, creating its folders.
    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// The process's umask for the life of the object: a test shows what a file gets under the usual 022.
class UmaskScope {
public:
    explicit UmaskScope(unsigned mask);
    ~UmaskScope();
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    unsigned previous_;
};

// The permission bits of a file or folder as stat gives them (e.g. 0600); -1 when it is missing.
int modeOf(const QString& path);

// Waits up to `ms` for the file at `path` to end with `ending` (another process writes it) and
// returns its bytes; empty when it did not within the time.
QByteArray waitForFileEnding(const QString& path, const QByteArray& ending, int ms = 5000);

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Reads a file of the source tree (tests/..., data/...).
QByteArray sourceFile(const QString& relative);

}  // namespace vesk::test
