// File copies, removals and renames that count as write steps.
#include "platform/FileCopy.h"

#include <QFile>
#include <cstdio>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

namespace vesk {

bool removeFile(const QString& path) {
    writeStep("remove a file");
    return QFile::remove(path);
}

bool renameFile(const QString& from, const QString& to) {
    writeStep("rename a file");
    // rename(2) replaces `to` atomically; QFile::rename refuses when `to` exists.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

Status replaceWithCopy(const QString& from, const QString& to, int mode) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
    // The copy is as private as its source (an e-file with bank data stays readable by its owner only),
    // or as asked, whatever the file it replaces allowed.
    struct stat sourceInfo {};
    if (mode < 0 && ::fstat(source.handle(), &sourceInfo) != 0)
        return Status::error(QStringLiteral("Cannot read the permissions of %1").arg(from));
    writeStep("create the temporary copy");
    AtomicFile target(to);
    if (Status s = target.open(mode >= 0 ? mode : int(sourceInfo.st_mode & 0777)); !s) return s;
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        writeStep("write the temporary copy");
        if (!writeAll(target.handle(), chunk)) return target.writeFailed();
    }
    if (source.error() != QFileDevice::NoError)
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
    writeStep("rename the temporary copy");
    if (Status s = target.commit(); !s) return s;
    writeStep("copied");
    return Status::ok();
}

}  // namespace vesk
