// Data folder move and merge.
#include "core/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/MsgBox.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

constexpr char kArchiveRoot[] = "Archived Returns";

QString gAppendTarget;

void callHook(const std::function<void()>& f) {
    if (f) f();
}

// Creates a folder when missing, one level, and makes it private (mode 0700), also when it was there;
// true when it is there. The archive folders hold e-files with bank data.
bool makePrivateFolder(const QString& path) {
    if (!QFileInfo(path).isDir() && !QDir().mkdir(path)) return false;
    ignoreFailure("the folder is there; a folder of another owner, or a system that refuses the mode, keeps its own",
                  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    return true;
}

// The files of a data folder that carry bank data: pending, rejected and archived e-files (the debit's
// routing and account numbers), confirmations and acknowledgement replies (the debit's payment).
bool holdsBankData(const QString& name) {
    for (const char* ending : {".efr", ".efrREJECTED", ".cfm", ".ack"}) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Copies a file of the old data folder into the new one: a file with bank data is made the owner's only
// (an older version wrote them readable), any other keeps its permissions.
bool copyDataFile(const QString& from, const QString& to) {
    return replaceWithCopy(from, to, holdsBankData(QFileInfo(from).fileName()) ? kPrivateFile : -1).isOk();
}

// Creates "Archived Returns" and every year folder below `folder` that is missing.
void makeArchiveFolders(const QString& folder) {
    makePrivateFolder(folder + QLatin1String(kArchiveRoot));
    for (const QString& year : ArchiveYearFolders()) makePrivateFolder(folder + QLatin1String(kArchiveRoot) + '/' + year);
}

// Copies the normal files of each archive year folder into the same folder of `to`. A file of the same
// name in `to` is kept (another office's archived return or confirmation); such files and files that
// could not be copied come back in `notCopied`, named by their year folder. A destination that is the
// source itself (the same folder reached another way) is never touched.
void copyArchiveFiles(const QString& from, const QString& to, QStringList& notCopied) {
    for (const QString& year : ArchiveYearFolders()) {
        const QString source = from + QLatin1String(kArchiveRoot) + '/' + year;
        const QString target = to + QLatin1String(kArchiveRoot) + '/' + year;
        if (sameFileOrFolder(source, target)) continue;
        for (const QString& name : normalFiles(source, QStringLiteral("*"))) {
            const QString dest = target + '/' + name;
            if (sameFileOrFolder(source + '/' + name, dest)) continue;
            if (QFileInfo::exists(dest) || !copyDataFile(source + '/' + name, dest)) notCopied << year + '/' + name;
        }
    }
}

// Carries the saved returns and the pending and rejected e-files of `from` into `to`: a pending
// e-file left behind would never get its acknowledgement. A file of the same name in `to` is kept;
// such files and files that could not be copied come back in `notCopied`.
void copyReturnsAndPendingEFiles(const QString& from, const QString& to, QStringList& notCopied) {
    for (const char* pattern : {"*.CU", "*.efr", "*.efrREJECTED"}) {
        for (const QString& name : normalFiles(from, QLatin1String(pattern))) {
            if (QFileInfo::exists(to + name) || !copyDataFile(from + name, to + name)) notCopied << name;
        }
    }
}

void tellNotCopied(const QStringList& notCopied) {
    if (notCopied.isEmpty()) return;
    MsgBox(QStringLiteral("These files of the old Data Path were not copied, because the new Data Path already has a file "
                          "of that name or the copy failed. They are still in the old Data Path:\r\r") +
               notCopied.join('\r'),
           vbInformation, QStringLiteral("Set Data Path"));
}

}  // namespace

const QStringList& ArchiveYearFolders() {
    static const QStringList folders = {
        "2004 Returns", "2005 Returns", "2006 Returns", "2007 Returns", "2008 Returns", "2009 Returns", "2010 Returns",
        "2010-2 Returns", "2011 Returns", "2012 Returns", "2013 Returns", "2014 Returns", "2015 Returns", "2016 Returns",
        "2017 Returns", "2018 Returns", "2019 Returns", "2020 Returns", "2021 Returns"};
    return folders;
}

ClientDatabaseOps& clientDatabaseOps() {
    static ClientDatabaseOps ops;
    return ops;
}

namespace {
[[maybe_unused]] const bool kDataFolderResetRegistered = registerStateReset([] {
    clientDatabaseOps() = ClientDatabaseOps();
    gAppendTarget.clear();
});
}  // namespace

void SwitchDataFolder(const QString& newFolder) {
    Globals& g = gbl();
    g.gblDataPath = withTrailingSeparator(newFolder);
    g.gblArchiveYearPath = g.gblDataPath + QLatin1String(kArchiveRoot) + g.gblYearFolder;
    g.gblArchivePath = g.gblDataPath + QLatin1String(kArchiveRoot);
    SaveSetting(QStringLiteral("DataPath"), g.gblDataPath);
    SaveSettingsFile();
    g.gblRestartNeeded = true;
}

Status makeArchiveYearFolder(const QString& archiveYearPath) {
    const QString yearFolder = QDir::cleanPath(archiveYearPath);
    for (const QString& folder : {QFileInfo(yearFolder).path(), yearFolder}) {
        if (Status s = makeFolder(folder, kPrivateFolder); !s) return s;
    }
    return Status::ok();
}

Status makeArchiveYearFolder() { return makeArchiveYearFolder(gbl().gblArchiveYearPath); }

bool isCurrentDataFolder(const QString& folder) {
    const QString current = gbl().gblDataPath;
    return sameFileOrFolder(folder, current) ||
           QDir::cleanPath(folder) == QDir::cleanPath(current);  // also when the folder does not exist (yet)
}

Status MoveDataToNewFolder(const QString& newFolderText) {
    const QString oldFolder = gbl().gblDataPath;
    const QString newFolder = withTrailingSeparator(newFolderText);
    if (isCurrentDataFolder(newFolder)) return Status::ok();  // the folder it is in already: nothing to move
    const Status failed = Status::error(QStringLiteral("Could not create the Path you requested,\r changing it back to what it was."));
    QDir dir;
    if (!QFileInfo(newFolder).isDir() && !dir.mkdir(newFolder)) return failed;  // one level: its parent must exist
    if (!makePrivateFolder(newFolder + QLatin1String(kArchiveRoot))) return failed;
    for (const QString& year : ArchiveYearFolders()) {
        const QString path = newFolder + QLatin1String(kArchiveRoot) + '/' + year;
        if (!makePrivateFolder(path)) return failed;
    }
    callHook(clientDatabaseOps().closeClientDatabase);
    const ClientDatabaseOps& ops = clientDatabaseOps();
    const Status copied = ops.copyClientDatabase
                              ? ops.copyClientDatabase(oldFolder + QLatin1String(kClientDatabaseFile), newFolder + QLatin1String(kClientDatabaseFile))
                              : Status::error(QStringLiteral("no database"));
    if (!copied) {
        callHook(clientDatabaseOps().reopenClientDatabase);  // the program goes on with its current folder
        return failed;
    }
    QStringList notCopied;
    copyArchiveFiles(oldFolder, newFolder, notCopied);
    copyReturnsAndPendingEFiles(oldFolder, newFolder, notCopied);
    tellNotCopied(notCopied);
    SwitchDataFolder(newFolder);
    return Status::ok();
}

void setDataAppendTarget(const QString& newFolder) { gAppendTarget = withTrailingSeparator(newFolder); }
QString dataAppendTarget() { return gAppendTarget; }

void ChangePathOnly() {
    callHook(clientDatabaseOps().closeClientDatabase);
    SwitchDataFolder(gAppendTarget);
}

bool ChangePathAndAddClients() {
    const QString oldFolder = gbl().gblDataPath;
    const QString newFolder = gAppendTarget;
    if (isCurrentDataFolder(newFolder)) return true;  // its clients are its own: nothing to add
    QStringList skipped;
    const ClientDatabaseOps& ops = clientDatabaseOps();
    const Status appended = ops.appendClients ? ops.appendClients(newFolder + QLatin1String(kClientDatabaseFile), skipped)
                                              : Status::error(QStringLiteral("No client database is open."));
    if (!appended) {
        MsgBox(QStringLiteral("The clients could not be added to the client database in\r%1\r\r%2\r\rNothing was changed.")
                   .arg(newFolder, appended.message()),
               vbExclamation, QStringLiteral("Data Files Found in New Path"));
        return false;
    }
    makeArchiveFolders(newFolder);
    callHook(clientDatabaseOps().closeClientDatabase);
    QStringList notCopied;
    copyArchiveFiles(oldFolder, newFolder, notCopied);
    copyReturnsAndPendingEFiles(oldFolder, newFolder, notCopied);
    tellNotCopied(notCopied);
    if (!skipped.isEmpty()) {
        MsgBox(QStringLiteral("These clients are already in the new Data Path and were not added:\r\r") + skipped.join('\r'),
               vbInformation, QStringLiteral("Data Files Found in New Path"));
    }
    SwitchDataFolder(newFolder);
    return true;
}

}  // namespace vesk
