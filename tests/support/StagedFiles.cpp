// The staged program folder's files for tests.
#include "support/StagedFiles.h"
#include "support/TestFolder.h"

#include <QFile>

namespace vesk::test {

// Finds staged files by their path below the build's stage folder, and reads or copies them.
QString stagedFile(const QString& relative) {
    const QString stage = QStringLiteral(VESK_STAGE_DIR);
    return relative.isEmpty() ? stage : stage + '/' + relative;
}

QByteArray readStagedFile(const QString& relative) {
    return readFile(stagedFile(relative));
}

bool copyStagedFile(const QString& relative, const QString& to) {
    // QFile::copy() refuses to overwrite an existing file.
    QFile::remove(to);
    if (!QFile::copy(stagedFile(relative), to)) return false;
    // The copy takes over the source's permissions, which may be read-only.
    return QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace vesk::test
