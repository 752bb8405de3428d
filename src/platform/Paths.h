// The program folder, the system's fixed folders (one table, mapped under the home folder) and the
// small path rules every subsystem shares.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Status.h"

namespace vesk {

struct FileIdentity;

// The fixed places of the system. On the original system these were absolute paths on drive C:.
struct FixedPaths {
    QString home;               // stands for drive C:
    QString defaultDataFolder;  // "My VeskTaxIL Data/", always ending in "/"
    QString pdfFolder;          // "VeskTaxPDF", no separator at the end
    QString eFileWorkFolder;    // "temp_eFile", no separator at the end (mode 0700: it holds bank data)
    QString configFolder;       // per-user settings and the per-user protection key
};

// The folder that holds the executables and the shipped data files, without a trailing separator.
// Defaults to the folder of the running executable; tests give each test its own.
QString programFolder();
void setProgramFolder(const QString& folder);

// A path inside the program folder.
QString programFile(const QString& name);

const FixedPaths& fixedPaths();
// Maps every fixed path under `home` (tests use a temporary folder); an empty home restores the
// user's real home folder.
void setHomeFolder(const QString& home);

// Data-folder texts always end in the separator: "/a/b" and "/a/b/" both give "/a/b/"; "" stays "".
QString withTrailingSeparator(const QString& folder);

// Finds `name` in `folder` whatever the case of its letters. Prefers an exact match; returns the
// full path of the file found, or an empty text.
QString findFileNoCase(const QString& folder, const QString& name);

// Names (not paths) of the normal files (no folders, no hidden files) in `folder` that match the
// wildcard `pattern` ("*.efr"), sorted by name. The pattern matches with regard to case.
QStringList normalFiles(const QString& folder, const QString& pattern);

// Absolute path of a companion program (Carrowind, pcltopdf) in the program folder; empty when absent.
QString companionProgram(const QString& name);

// True when both paths name one existing file or folder, however each is written (doubled separators, "." and
// "..", symbolic links, another hard link or mount of it). False when either does not exist.
bool sameFileOrFolder(const QString& a, const QString& b);

// True when `path`, after resolving "." and "..", lies inside `folder`.
bool isInsideFolder(const QString& folder, const QString& path);

// Files holding bank data (e-files, their confirmations, the replies that acknowledge them) are readable by
// their owner only, in folders only their owner opens, whatever the umask.
inline constexpr int kPrivateFile = 0600;
inline constexpr int kPrivateFolder = 0700;

// Creates a folder and its parents; `mode` (e.g. kPrivateFolder) is applied to the last folder when given.
Status makeFolder(const QString& folder, int mode = -1);

// Checks that the program folder can be written to (the program keeps work files there).
bool programFolderWritable();

// Replaces `path` with `bytes` atomically: writes a temporary file beside it, its bytes on the disk, then
// gives it the name. With a `mode` (e.g. kPrivateFile) the file has that mode from before its first byte,
// whatever the file it replaces allowed; without, a new file gets the umask's and a replaced file keeps its
// own. A `path` that is a symbolic link (or no regular file) is refused and left as it is (OwnFiles.h).
// `written` receives the identity of the file written.
Status writeFileAtomic(const QString& path, const QByteArray& bytes, int mode = -1, FileIdentity* written = nullptr);

// Creates `path` with `bytes`, whole or not at all, only when no file has that name: the one of two
// programs (on one machine or two sharing the folder) that creates it first has it. A file already there is
// left as it is, and the failure says so through `existed`.
Status writeNewFile(const QString& path, const QByteArray& bytes, int mode, bool* existed);

}  // namespace vesk
