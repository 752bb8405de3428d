// Running the write child of the crash and disk-full tests, and the folder copies they compare.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <map>

namespace vesk::test {

struct ChildRun {
    bool killed = false;  // ended by a signal
    int exitCode = -1;
    QByteArray out, err;
};

// Runs `vesk_write_child mode scenario root` with `extra` added to the environment.
ChildRun runChild(const QString& mode, const QString& scenario, const QString& root,
                  const QProcessEnvironment& extra = QProcessEnvironment());

// Copies the files and folders below `from` to `to`.
void copyTree(const QString& from, const QString& to);

// Every file below `root` with its bytes, the client databases and their journals left out (the checks
// read those through the database).
std::map<QString, QByteArray> filesBelow(const QString& root);
// The names of the files that `a` and `b` hold with other bytes, or one of them only.
QStringList differingFiles(const std::map<QString, QByteArray>& a, const std::map<QString, QByteArray>& b);

// The scenario's folders, made afresh from the prepared copy: what is in `work` goes (the folder itself
// stays, a mount point say), the copy comes in. The settings name the data folders by their full path,
// so every run works in the same place.
void restore(const QString& prepared, const QString& work);

}  // namespace vesk::test
