// The program's own files: link-safe writes, moves and permission changes.
#include "platform/OwnFiles.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

namespace vesk {
namespace {

// Checks what stands under a name before the program writes to it, and does the in-place writes
// and permission changes itself. Both of those open the file without following a link, then judge
// the open descriptor with acceptable() and word a refusal with leftAsItIs().
// refuseUnlessOwnFile() applies the same test to a bare name, for callers that replace or move
// files. fileIdentity() reads the same stat data to tell file versions apart.
Status cannotWriteOwn(const QString& path, int error) {
    return Status::error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// Call it only for a file that acceptable() turned down: the last message is reached by
// elimination, when the file is neither a link nor irregular.
QString leftAsItIs(const QString& path, const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link, not a file of this program: it was left as it is (the program "
                              "never writes through a link).")
            .arg(path);
    if (!S_ISREG(info.st_mode)) return QStringLiteral("%1 is not a regular file: it was left as it is.").arg(path);
    return QStringLiteral("%1 belongs to another user: it was left as it is.").arg(path);
}

bool acceptable(const struct stat& info, bool ownedNeeded) {
    return S_ISREG(info.st_mode) && (!ownedNeeded || info.st_uid == ::geteuid());
}

// Seconds and nanoseconds are joined into one number: 2 s and 5 ns give 2000000005. Two writes
// within the same second can thus still differ.
FileIdentity identityOf(const struct stat& info) {
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

FileIdentity fileIdentity(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? identityOf(info) : FileIdentity();
}

// Follows the open file itself, so the answer holds even if its name has since been given to
// another file.
FileIdentity fileIdentity(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? identityOf(info) : FileIdentity();
}

bool isSymbolicLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

Status refuseUnlessOwnFile(const QString& path, bool ownedNeeded) {
    struct stat info {};
    // A name that lstat cannot find has nothing to protect, so the caller may go on and create it.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return Status::ok();
    return acceptable(info, ownedNeeded) ? Status::ok() : Status::error(leftAsItIs(path, info));
}

Status writeOwnFile(const QString& path, const QByteArray& bytes, OwnWrite how, int mode) {
    writeStep(how == OwnWrite::Append ? "open the file to append" : "open the file to write");
    // Never through a link; a FIFO planted under the name does not hold the program up.
    // Appends go to the end whoever else appends meanwhile (two programs writing one log).
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (how == OwnWrite::Append ? O_APPEND : 0);
    // The mode given here counts only for a file being created, and the umask may take bits from
    // it; the fchmod below sets the exact mode in both cases.
    const int fd = ::open(QFile::encodeName(path).constData(), flags, mode >= 0 ? mode_t(mode) : mode_t(0666));
    if (fd < 0) {
        struct stat info {};
        // O_NOFOLLOW makes open fail with ELOOP on a link. The lstat then looks at the link
        // itself, so the message can name it.
        if (errno == ELOOP && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
            return Status::error(leftAsItIs(path, info));
        return cannotWriteOwn(path, errno);
    }
    // From here on the descriptor is used, not the name: the file checked is the file written,
    // even if the name changes hands meanwhile. Each step of the chain runs only when those before
    // it passed, and the mode is set before the first new byte goes in.
    struct stat info {};
    Status s;
    if (::fstat(fd, &info) != 0) s = cannotWriteOwn(path, errno);
    else if (!acceptable(info, true)) s = Status::error(leftAsItIs(path, info));
    // Emptied only once it is known to be the user's own file.
    else if (how == OwnWrite::StartAfresh && ::ftruncate(fd, 0) != 0) s = cannotWriteOwn(path, errno);
    else if (mode >= 0 && (info.st_mode & 07777) != mode_t(mode) && ::fchmod(fd, mode_t(mode)) != 0)
        s = cannotWriteOwn(path, errno);
    if (s) {
        writeStep(how == OwnWrite::Append ? "append" : "write");
        // A failed write that left errno at 0 is reported as a full disk, so the message always
        // has a reason.
        if (!writeAll(fd, bytes)) s = cannotWriteOwn(path, errno ? errno : ENOSPC);
    }
    // The descriptor is closed on every path, but an error from close is reported only when
    // nothing failed earlier, so the first reason is kept.
    if (::close(fd) != 0 && s) s = cannotWriteOwn(path, errno);
    if (s) writeStep(how == OwnWrite::Append ? "appended" : "written in place");
    return s;
}

Status makeOwnerOnly(const QString& path) {
    // Opened only to get a descriptor for the check and the fchmod, so both act on the same file;
    // its contents are not read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat info {};
        if (errno == ELOOP && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
            return Status::error(leftAsItIs(path, info));
        return Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    }
    struct stat info {};
    Status s;
    // A file that already has exactly the mode kPrivateFile is not changed, and that counts as
    // success.
    if (::fstat(fd, &info) != 0) s = Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    else if (!acceptable(info, true)) s = Status::error(leftAsItIs(path, info));
    else if ((info.st_mode & 07777) != mode_t(kPrivateFile) && ::fchmod(fd, mode_t(kPrivateFile)) != 0)
        s = Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    ::close(fd);
    return s;
}

}  // namespace vesk
