// File copies and removals that count as write steps.
#include "platform/FileCopy.h"

#include <QFile>
#include <QSaveFile>

#include "platform/WriteSteps.h"

namespace vesk {

bool removeFile(const QString& path) {
    writeStep("remove a file");
    return QFile::remove(path);
}

Status replaceWithCopy(const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
    writeStep("create the temporary copy");
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return Status::error(QStringLiteral("Cannot write %1: %2").arg(to, target.errorString()));
    QByteArray chunk;
    while (!(chunk = source.read(1 << 20)).isEmpty()) {
        writeStep("write the temporary copy");
        if (target.write(chunk) != chunk.size())
            return Status::error(QStringLiteral("Cannot write %1: %2").arg(to, target.errorString()));
    }
    if (source.error() != QFileDevice::NoError)
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(from, source.errorString()));
    writeStep("rename the temporary copy");
    if (!target.commit()) return Status::error(QStringLiteral("Cannot write %1: %2").arg(to, target.errorString()));
    writeStep("copied");
    return Status::ok();
}

}  // namespace vesk
