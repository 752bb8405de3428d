// One file written whole or not at all, and its leftovers.
#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/OwnFiles.h"
#include "platform/WriteSteps.h"

namespace vesk {
namespace {

// The temporary files of the program's own writes: AtomicFile's, and the protection key's.
const QRegularExpression& leftoverName() {
    static const QRegularExpression name(QStringLiteral("^(\\..+\\.vesk-[A-Za-z0-9]{6}|protection\\.key\\.new[0-9]+)$"));
    return name;
}

}  // namespace

Status cannotWriteFile(const QString& path, int error) {
    return Status::error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

QByteArray temporaryNameBeside(const QString& path) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, 'x');
    for (char& c : suffix) c = kChars[QRandomGenerator::global()->bounded(62)];
    const QFileInfo info(path);
    return QFile::encodeName(info.path() + QLatin1String("/.") + info.fileName() + QLatin1String(".vesk-")) + suffix;
}

Status putInPlace(int fd, const QString& path) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray target = QFile::encodeName(path);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0) return Status::ok();
    if (errno != EEXIST) return cannotWriteFile(path, errno);
    // The file takes a name of its own beside the old one, then is renamed over it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = temporaryNameBeside(path);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return cannotWriteFile(path, errno);
        }
        writeStep("put the named file in place");
        if (::rename(temporary.constData(), target.constData()) == 0) return Status::ok();
        const int error = errno;
        ::unlink(temporary.constData());
        return cannotWriteFile(path, error);
    }
    return cannotWriteFile(path, EEXIST);
}

AtomicFile::AtomicFile(QString path) : path_(std::move(path)) {}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.isEmpty()) ::unlink(named_.constData());
}

Status AtomicFile::open(int mode, bool unnamedOnly, bool* unsupported) {
    if (unsupported) *unsupported = false;
    const QByteArray target = QFile::encodeName(path_);
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    struct stat replaced {};
    const bool there = ::lstat(target.constData(), &replaced) == 0;
    // A link is never replaced without a word; whatever else is there (a folder) refuses the step into
    // place later.
    if (there && S_ISLNK(replaced.st_mode)) return refuseUnlessOwnFile(path_, false);
    const bool replaces = there && S_ISREG(replaced.st_mode);
    // Readable by its owner only until it has the mode it is to have.
    const mode_t first = mode >= 0 || replaces ? 0600 : 0666;
    fd_ = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, first);
    const bool noUnnamed = fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    if (noUnnamed && unnamedOnly) {
        if (unsupported) *unsupported = true;
        return cannotWriteFile(path_, EOPNOTSUPP);
    }
    if (noUnnamed) {
        // A disk without files that have no name: the temporary file is named from its start.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            named_ = temporaryNameBeside(path_);
            fd_ = ::open(named_.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, first);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) named_.clear();
    }
    if (fd_ < 0) return cannotWriteFile(path_, errno);
    const mode_t wanted = mode >= 0 ? mode_t(mode) : replaced.st_mode & 07777;
    if ((mode >= 0 || replaces) && ::fchmod(fd_, wanted) != 0) return cannotWriteFile(path_, errno);
    return Status::ok();
}

Status AtomicFile::writeFailed() const { return cannotWriteFile(path_, errno ? errno : ENOSPC); }

Status AtomicFile::commit() {
    if (fd_ < 0) return cannotWriteFile(path_, EBADF);
    Status placed = Status::ok();
    if (named_.isEmpty()) {
        placed = putInPlace(fd_, path_);
    } else if (::rename(named_.constData(), QFile::encodeName(path_).constData()) == 0) {
        named_.clear();
    } else {
        placed = cannotWriteFile(path_, errno);
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (placed && !closed) return cannotWriteFile(path_, errno);
    return placed;
}

Status AtomicFile::commitNew(bool* existed) {
    *existed = false;
    if (fd_ < 0) return cannotWriteFile(path_, EBADF);
    const QByteArray target = QFile::encodeName(path_);
    // A link never replaces a name, on a network disk too: whoever links first has the file.
    int linked = 0;
    if (named_.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW);
    } else {
        linked = ::link(named_.constData(), target.constData());
    }
    const int error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (linked != 0) {
        *existed = error == EEXIST;
        return cannotWriteFile(path_, error);
    }
    if (!closed) return cannotWriteFile(path_, errno);
    return Status::ok();
}

QStringList removeWriteLeftovers(const QString& folder, int minimumAgeSeconds) {
    QStringList removed;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return removed;
    const qint64 before = QDateTime::currentSecsSinceEpoch() - minimumAgeSeconds;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!leftoverName().match(name).hasMatch()) continue;
        struct stat info {};
        // A link or a folder of such a name is not a temporary file of the program's writes.
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (info.st_mtime > before) continue;
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) removed << name;
    }
    ::closedir(dir);
    removed.sort();
    return removed;
}

}  // namespace vesk
