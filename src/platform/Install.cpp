// The installer step.
#include "platform/Install.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Paths.h"

namespace vesk {

Status installDataFolders() {
    const FixedPaths& paths = fixedPaths();
    for (const QString& folder : {paths.defaultDataFolder, paths.pdfFolder}) {
        if (Status s = makeFolder(folder); !s) return s;
    }
    // Archived e-files carry bank data: the archive is its owner's only.
    if (!QFileInfo(paths.defaultDataFolder + "Archived Returns").isDir()) {
        if (Status s = makeFolder(paths.defaultDataFolder + "Archived Returns", kPrivateFolder); !s) return s;
    }
    if (!QFileInfo(paths.eFileWorkFolder).isDir()) {
        if (Status s = makeFolder(paths.eFileWorkFolder, kPrivateFolder); !s) return s;
    }
    // The program never creates the client database itself; the build ships an empty one.
    const QString target = paths.defaultDataFolder + "vesk_il.cdb";
    const QString empty = programFile(QStringLiteral("empty/vesk_il.cdb"));
    if (!QFileInfo::exists(target) && QFileInfo::exists(empty)) {
        if (!QFile::copy(empty, target)) return Status::error(QStringLiteral("Cannot copy the empty client database to %1").arg(target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
    return Status::ok();
}

}  // namespace vesk
