// Files written as one group.
#include "platform/FileBatch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

namespace vesk {

// Holds filled temporary files in pending_ and gives them their names later, in one go. Each add()
// leaves one entry there, with or without a file. commit() waits for the disk in one pass and
// renames in the next, then empties the list, so the batch can be filled again.
FileBatch::~FileBatch() = default;

Status FileBatch::add(const QString& path, const QByteArray& bytes, int mode) {
    // Listed before anything can fail, so an index counts the calls to add(): after a refused
    // second file, the third still has index 2.
    pending_.push_back({path, nullptr});
    writeStep("create the temporary file");
    auto file = std::make_unique<AtomicFile>(path);
    bool unsupported = false;
    if (Status s = file->open(mode, true, &unsupported); !s) {
        // The entry stays without a file and commit() passes over it, so this status is the only
        // report of a failure.
        if (unsupported) return writeFileAtomic(path, bytes, mode);
        return s;
    }
    writeStep("write the temporary file");
    if (!writeAll(file->handle(), bytes)) return file->writeFailed();
    pending_.back().file = std::move(file);
    return Status::ok();
}

QList<FileBatch::Failure> FileBatch::commit() {
    QList<Failure> failures;
    // Every file's bytes set on their way to the disk first, then waited for: the waits overlap.
    for (const Pending& p : pending_)
        if (p.file) ::sync_file_range(p.file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (!p.file || ::fdatasync(p.file->handle()) == 0) continue;
        failures.push_back({int(i), cannotWriteFile(p.path, errno).message()});
        // Without its file the entry is skipped by the renaming pass below.
        p.file.reset();
    }
    // Only files whose bytes are on the disk take their place.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (!p.file) continue;
        writeStep("rename the temporary file");
        const Status s = p.file->commit();
        p.file.reset();
        if (!s) failures.push_back({int(i), s.message()});
        writeStep("written");
    }
    pending_.clear();
    // Two passes fill the list: file 2 failing its sync and file 0 its rename arrive as 2, 0.
    std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.index < b.index; });
    return failures;
}

}  // namespace vesk
