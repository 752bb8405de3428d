// The program's own files: what the platform's writes hold to in the folders the program works in. A
// data folder may be shared, and a name in it may be a symbolic link another user planted there, so
// the writes never follow one:
// - a file replaced whole (AtomicFile: writeFileAtomic, FileBatch, replaceWithCopy) or moved (renameFile) must be a
//   regular file where it is; the new bytes take its name, never the place a link points to;
// - a file written in place (writeOwnFile) or given other permissions (makeOwnerOnly) must also be the
//   user's own;
// and each refuses with a message that names the link when it meets one.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "platform/Status.h"

namespace vesk {

// What tells one version of a file from another: a save replaces a file under a new inode, and a
// write in place changes its time and mostly its size. `exists` false: there was no file of that name.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modifiedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file named `path` (the name itself: a link is not followed), or of the open file `fd`.
FileIdentity fileIdentity(const QString& path);
FileIdentity fileIdentity(int fd);

// True when `path` names a symbolic link (whether or not it points anywhere).
bool isSymbolicLink(const QString& path);

// The refusal the writes give for `path` when it is a symbolic link (or another kind of file than a
// regular one, or another user's where the write needs the user's own); ok when the name is free or
// holds such a file. `ownedNeeded`: the file is written in place or its permissions are changed.
Status refuseUnlessOwnFile(const QString& path, bool ownedNeeded);

enum class OwnWrite { StartAfresh, Append };

// Writes `bytes` into the file at `path` in place: started afresh (emptied first) or appended to.
// A missing file is created with `mode` (kPrivateFile for an e-file); an existing one is written only
// when it is the user's own regular file (never through a link), and then given `mode` when one is set.
Status writeOwnFile(const QString& path, const QByteArray& bytes, OwnWrite how, int mode = -1);

// Makes the user's own regular file at `path` readable by its owner only (kPrivateFile). A link or
// another user's file is left as it is, with a refusal.
Status makeOwnerOnly(const QString& path);

}  // namespace vesk
