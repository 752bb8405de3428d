// The program's own files: link-safe writes, moves and permission changes.
#include "platform/OwnFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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

Status cannotWriteOwn(const QString& path, int error) {
    return Status::error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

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

// Six letters or digits, as the temporary names of atomic writes have always ended.
QByteArray temporarySuffix() {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(".");
    for (int i = 0; i < 6; ++i) suffix += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return suffix;
}

FileIdentity identityOf(const struct stat& info) {
    return {true, quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

}  // namespace

FileIdentity fileIdentity(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? identityOf(info) : FileIdentity();
}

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
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return Status::ok();
    return acceptable(info, ownedNeeded) ? Status::ok() : Status::error(leftAsItIs(path, info));
}

Status writeOwnFile(const QString& path, const QByteArray& bytes, OwnWrite how, int mode) {
    writeStep(how == OwnWrite::Append ? "open the file to append" : "open the file to write");
    // Never through a link; a FIFO planted under the name does not hold the program up.
    // Appends go to the end whoever else appends meanwhile (two programs writing one log).
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (how == OwnWrite::Append ? O_APPEND : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, mode >= 0 ? mode_t(mode) : mode_t(0666));
    if (fd < 0) {
        struct stat info {};
        if (errno == ELOOP && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
            return Status::error(leftAsItIs(path, info));
        return cannotWriteOwn(path, errno);
    }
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
        if (!writeAll(fd, bytes)) s = cannotWriteOwn(path, errno ? errno : ENOSPC);
    }
    if (::close(fd) != 0 && s) s = cannotWriteOwn(path, errno);
    if (s) writeStep(how == OwnWrite::Append ? "appended" : "written in place");
    return s;
}

Status makeOwnerOnly(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        struct stat info {};
        if (errno == ELOOP && ::lstat(QFile::encodeName(path).constData(), &info) == 0)
            return Status::error(leftAsItIs(path, info));
        return Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    }
    struct stat info {};
    Status s;
    if (::fstat(fd, &info) != 0) s = Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    else if (!acceptable(info, true)) s = Status::error(leftAsItIs(path, info));
    else if ((info.st_mode & 07777) != mode_t(kPrivateFile) && ::fchmod(fd, mode_t(kPrivateFile)) != 0)
        s = Status::error(QStringLiteral("Cannot set the permissions of %1").arg(path));
    ::close(fd);
    return s;
}

FileBeside::~FileBeside() { close(); }

void FileBeside::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!named_.isEmpty()) ::unlink(named_.constData());
    named_.clear();
}

Status FileBeside::open(const QString& path, int mode, bool unnamedOnly, bool* unsupported) {
    close();
    path_ = path;
    if (unsupported) *unsupported = false;
    const QByteArray target = QFile::encodeName(path);
    struct stat replaced {};
    const bool there = ::lstat(target.constData(), &replaced) == 0;
    // A link is never replaced without a word; whatever else is there (a folder) refuses the rename later.
    if (there && S_ISLNK(replaced.st_mode)) return Status::error(leftAsItIs(path, replaced));
    const bool replaces = there && S_ISREG(replaced.st_mode);
    // Readable by its owner only until it has the permissions it is to have.
    const bool setLater = mode >= 0 || replaces;
    const mode_t first = setLater ? 0600 : 0666;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, first);
    if (fd_ < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return cannotWriteOwn(path, errno);
        if (unnamedOnly) {
            if (unsupported) *unsupported = true;
            return cannotWriteOwn(path, EOPNOTSUPP);
        }
        // A disk that cannot hold a file without a name: the file takes one of its own beside `path`.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            const QByteArray name = target + temporarySuffix();
            fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, first);
            if (fd_ >= 0) named_ = name;
            else if (errno != EEXIST) return cannotWriteOwn(path, errno);
        }
        if (fd_ < 0) return cannotWriteOwn(path, EEXIST);
    }
    if (setLater && ::fchmod(fd_, mode >= 0 ? mode_t(mode) : replaced.st_mode & 07777) != 0) {
        const int error = errno;
        close();
        return cannotWriteOwn(path, error);
    }
    return Status::ok();
}

Status FileBeside::putInPlace() {
    const QByteArray target = QFile::encodeName(path_);
    Status s;
    if (!named_.isEmpty()) {
        // rename(2) replaces a file or a link of that name, and never follows one.
        if (::rename(named_.constData(), target.constData()) == 0) named_.clear();
        else s = cannotWriteOwn(path_, errno);
        close();
        return s;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) {
        close();
        return s;
    }
    if (errno != EEXIST) {
        s = cannotWriteOwn(path_, errno);
        close();
        return s;
    }
    // A file has that name: the new one takes a name of its own beside it, then is renamed over it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = target + temporarySuffix();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            s = cannotWriteOwn(path_, errno);
            break;
        }
        if (::rename(temporary.constData(), target.constData()) != 0) {
            s = cannotWriteOwn(path_, errno);
            ::unlink(temporary.constData());
        }
        close();
        return s;
    }
    if (s) s = cannotWriteOwn(path_, EEXIST);
    close();
    return s;
}

}  // namespace vesk
