// The program folder and the table of fixed paths.
#include "platform/Paths.h"
#include "platform/ModuleState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/AtomicFile.h"
#include "platform/OwnFiles.h"
#include "platform/WriteAll.h"
#include "platform/WriteSteps.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace vesk {
namespace {

// Answers where the program's files are, and offers folder, lookup and whole-file write helpers
// built on those answers. Two values are shared state: the program folder override and the table
// of fixed paths. Their setters change them, the registered reset restores them, and
// programFolder() and fixedPaths() read them at each call. Whole-file writes go through
// writeWhole(), which fills a temporary file before it takes its name.
QString& programFolderOverride() {
    static QString folder;
    return folder;
}

// cleanPath drops a trailing slash from the home folder, so joining gives no double one. Only
// defaultDataFolder ends in a slash: callers append a file name to it directly, and need a
// separator for the others.
FixedPaths makeFixedPaths(const QString& home) {
    FixedPaths p;
    p.home = QDir::cleanPath(home);
    p.defaultDataFolder = p.home + "/My VeskTaxIL Data/";
    p.pdfFolder = p.home + "/VeskTaxPDF";
    p.eFileWorkFolder = p.home + "/temp_eFile";
    p.configFolder = p.home + "/.config/VeskIL";
    return p;
}

// Filled at first use. Later changes assign into the same object, so a reference from fixedPaths()
// stays valid and shows the new values.
FixedPaths& fixedPathsStore() {
    static FixedPaths paths = makeFixedPaths(QDir::homePath());
    return paths;
}

[[maybe_unused]] const bool kPathsResetRegistered = registerStateReset([] {
    programFolderOverride().clear();
    fixedPathsStore() = makeFixedPaths(QDir::homePath());
});

}  // namespace

// An override wins, then Qt's own answer, which needs an application object. Before one exists,
// the link to the running executable is resolved and its last part cut off: "/opt/vesk/app" gives
// "/opt/vesk".
QString programFolder() {
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    if (QCoreApplication::instance()) return QDir::cleanPath(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2));
}

void setProgramFolder(const QString& folder) {
    programFolderOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString programFile(const QString& name) { return programFolder() + '/' + name; }

const FixedPaths& fixedPaths() { return fixedPathsStore(); }

void setHomeFolder(const QString& home) {
    fixedPathsStore() = makeFixedPaths(home.isEmpty() ? QDir::homePath() : home);
}

QString withTrailingSeparator(const QString& folder) {
    // An empty folder stays empty; a slash added to it would name the root.
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    return folder + '/';
}

QString findFileNoCase(const QString& folder, const QString& name) {
    QDir dir(folder);
    // The exact spelling wins when names differ only in case: with "a.cu" and "A.CU" present,
    // asking for "A.CU" gives that one.
    if (QFileInfo(dir.filePath(name)).isFile()) return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return QString();
}

QStringList normalFiles(const QString& folder, const QString& pattern) {
    QDir dir(folder);
    dir.setNameFilters({pattern});
    // Without CaseSensitive the pattern would also match names in another case. Hidden files are
    // left out because the filter does not ask for them.
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

QString companionProgram(const QString& name) {
    const QString path = programFile(name);
    QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    return QString();
}

// Both paths are made absolute and cleaned before they are compared, so ".." parts are worked out
// first. The added slash keeps neighbours apart: for "/a/b", the path "../bc/x" becomes "/a/bc/x"
// and does not match. The folder itself does not count as inside.
bool isInsideFolder(const QString& folder, const QString& path) {
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString full = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    return full.startsWith(base + '/') && full.size() > base.size() + 1;
}

// mkpath also succeeds for a folder that exists, so a given mode changes that folder too; a caller
// that wants to keep its permissions must test for it first. Parent folders made on the way do not
// get the mode.
Status makeFolder(const QString& folder, int mode) {
    if (!QDir().mkpath(folder)) return Status::error(QStringLiteral("Cannot create the folder %1").arg(folder));
    if (mode >= 0 && ::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(mode)) != 0)
        return Status::error(QStringLiteral("Cannot set the permissions of %1").arg(folder));
    return Status::ok();
}

// stat follows links, so a link and its target count as the same. If either name cannot be looked
// up the answer is false, even for two equal names.
bool sameFileOrFolder(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool programFolderWritable() {
    return ::access(QFile::encodeName(programFolder()).constData(), W_OK) == 0;
}

namespace {

// The file written whole beside its place, then put there: over a file of that name, or (`existed` given)
// only where none is.
Status writeWhole(const QString& path, const QByteArray& bytes, int mode, FileIdentity* written, bool* existed) {
    writeStep("create the temporary file");
    AtomicFile file(path);
    if (Status s = file.open(mode); !s) return s;
    writeStep("write the temporary file");
    // The bytes are on the disk before the file takes its name: a power cut never leaves it empty.
    if (!writeAll(file.handle(), bytes) || ::fdatasync(file.handle()) != 0) return file.writeFailed();
    // The file as it is now, before another program could put a file of its own in its place.
    if (written) *written = fileIdentity(file.handle());
    writeStep("rename the temporary file");
    // A given `existed` selects commitNew, which does not replace a file; writeFileAtomic() passes
    // none and so replaces.
    if (Status s = existed ? file.commitNew(existed) : file.commit(); !s) return s;
    writeStep("written");
    return Status::ok();
}

}  // namespace

Status writeFileAtomic(const QString& path, const QByteArray& bytes, int mode, FileIdentity* written) {
    return writeWhole(path, bytes, mode, written, nullptr);
}

Status writeNewFile(const QString& path, const QByteArray& bytes, int mode, bool* existed) {
    *existed = false;
    // `existed` must point to a bool: it is written to without a test, and passing it on is what
    // asks for a new file only.
    return writeWhole(path, bytes, mode, nullptr, existed);
}

}  // namespace vesk
