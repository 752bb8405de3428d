// Files written as one group.
#include "platform/FileBatch.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

namespace vesk {

FileBatch::~FileBatch() {
    for (const Pending& p : pending_)
        if (p.fd >= 0) ::close(p.fd);
}

Status FileBatch::add(const QString& path, const QByteArray& bytes, int mode) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    pending_.push_back({path, -1});
    writeStep("create the temporary file");
    struct stat replaced {};
    const bool replaces = ::stat(target.constData(), &replaced) == 0;
    // Readable by its owner only until it takes the place of a file whose permissions it then gets.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode >= 0 || replaces ? 0600 : 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return writeFileAtomic(path, bytes, mode);
        return cannotWriteFile(path, errno);
    }
    const mode_t wanted = mode >= 0 ? mode_t(mode) : replaced.st_mode & 07777;
    if ((mode >= 0 || replaces) && ::fchmod(fd, wanted) != 0) {
        const int error = errno;
        ::close(fd);
        return cannotWriteFile(path, error);
    }
    writeStep("write the temporary file");
    if (!writeAll(fd, bytes)) {
        const int error = errno;
        ::close(fd);
        return cannotWriteFile(path, error);
    }
    pending_.back().fd = fd;
    return Status::ok();
}

QList<FileBatch::Failure> FileBatch::commit() {
    QList<Failure> failures;
    // Every file's bytes set on their way to the disk first, then waited for: the waits overlap.
    for (const Pending& p : pending_)
        if (p.fd >= 0) ::sync_file_range(p.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.fd < 0 || ::fdatasync(p.fd) == 0) continue;
        failures.push_back({int(i), cannotWriteFile(p.path, errno).message()});
        ::close(p.fd);
        p.fd = -1;
    }
    // Only files whose bytes are on the disk take their place.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (p.fd < 0) continue;
        writeStep("rename the temporary file");
        const Status s = putInPlace(p.fd, p.path);
        ::close(p.fd);
        p.fd = -1;
        if (!s) failures.push_back({int(i), s.message()});
        writeStep("written");
    }
    pending_.clear();
    std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.index < b.index; });
    return failures;
}

}  // namespace vesk
