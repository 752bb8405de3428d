// Files written as one group, each atomically as writeFileAtomic writes one, with one wait for the disk
// for the whole group in place of one per file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Status.h"

namespace vesk {

// Each file is written beside its place as a temporary file that has no name yet. At commit() the
// bytes of all of them are put on the disk together, and only then does each take its place (the file
// it replaces keeps its permissions), in the order added. Whenever the program stops, or the power
// fails, each file is as it was or whole with its new bytes. Files not committed are dropped with the
// batch. A name that is a symbolic link is refused and left as it is (OwnFiles.h).
class FileBatch {
public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // Adds `bytes` to be written as `path`. Where the folder's disk cannot hold a file without a name,
    // the file is written at once, with writeFileAtomic. With a `mode` (e.g. kPrivateFile) the file has
    // that mode from before its first byte, whatever the file it replaces allowed.
    Status add(const QString& path, const QByteArray& bytes, int mode = -1);
    // The files added and not committed yet.
    int size() const { return int(pending_.size()); }

    struct Failure {
        int index;  // of the file among those added since the last commit, counted from 0
        QString message;
    };
    // Puts every file added in place; those that could not be written, in the order added.
    QList<Failure> commit();

private:
    struct Pending {
        QString path;
        std::unique_ptr<AtomicFile> file;  // none: written at once, or refused, when added
    };
    std::vector<Pending> pending_;
};

}  // namespace vesk
