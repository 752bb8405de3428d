// The program folder's lock: flock on a lock file kept open while the program runs.
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace vesk {

FolderLock::~FolderLock() { ::close(fd_); }  // closing the file ends the lock

std::unique_ptr<FolderLock> FolderLock::take(const QString& folder, Outcome& outcome, QString* error) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(kFolderLockFile)));
    // Close-on-exec: the programs this one starts must not keep the folder locked after it ends.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Failed;
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        outcome = why == EWOULDBLOCK ? Outcome::HeldByAnother : Outcome::Failed;
        if (error) *error = QString::fromLocal8Bit(std::strerror(why));
        return nullptr;
    }
    outcome = Outcome::Taken;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace vesk
