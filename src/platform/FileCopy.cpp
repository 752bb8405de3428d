// File copies, removals and renames that count as write steps.
#include "platform/FileCopy.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

namespace vesk {

bool removeFile(const QString& path) {
    writeStep("remove a file");
    return QFile::remove(path);
}

Status renameFile(const QString& from, const QString& to) {
    writeStep("rename a file");
    struct stat info {};
    if (::lstat(QFile::encodeName(from).constData(), &info) != 0)
        return Status::error(QStringLiteral("Cannot move %1: %2").arg(from, QString::fromLocal8Bit(std::strerror(errno))));
    // A link is moved as the link, but what it names is no file of the program's to move.
    if (Status s = refuseUnlessOwnFile(from, false); !s) return s;
    // rename(2) replaces `to` atomically (a link there is replaced, never followed); QFile::rename refuses
    // when `to` exists.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Status::error(QStringLiteral("Cannot move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
    return Status::ok();
}

Status replaceWithCopy(const QString& from, const QString& to, int mode) {
    // The source is only read (a link to the program's shipped files is read as their copy); it is the
    // target that is never written through a link.
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    auto cannotRead = [&] {
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(from, QString::fromLocal8Bit(std::strerror(errno))));
    };
    if (source < 0) return cannotRead();
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{source};
    // The copy is as private as its source (an e-file with bank data stays readable by its owner only),
    // or as asked, whatever the file it replaces allowed.
    struct stat sourceInfo {};
    if (::fstat(source, &sourceInfo) != 0) return cannotRead();
    if (!S_ISREG(sourceInfo.st_mode)) return Status::error(QStringLiteral("Cannot read %1: it is not a regular file").arg(from));
    writeStep("create the temporary copy");
    AtomicFile target(to);
    if (Status s = target.open(mode >= 0 ? mode : int(sourceInfo.st_mode & 0777)); !s) return s;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(source, chunk.data(), size_t(chunk.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return cannotRead();
        if (n == 0) break;
        writeStep("write the temporary copy");
        if (!writeAll(target.handle(), QByteArray::fromRawData(chunk.constData(), n))) return target.writeFailed();
    }
    if (::fdatasync(target.handle()) != 0) return target.writeFailed();
    writeStep("rename the temporary copy");
    if (Status s = target.commit(); !s) return s;
    writeStep("copied");
    return Status::ok();
}

}  // namespace vesk
