// One file written whole or not at all, and what such writes leave behind when their process is ended
// in the middle of one.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/Status.h"

namespace vesk {

// The new bytes go into a temporary file beside the file's place, which takes that place in one step
// once complete. Where the disk allows, the temporary file has no name while it is written (it goes
// with its process, however that ends); it is named only for the step into place, or, on disks that
// cannot hold a file without a name, from its start. That name is the program's own,
// ".<file name>.vesk-XXXXXX" (six letters or digits), so that removeWriteLeftovers can tell it from
// any other file. A file not committed is dropped with the object.
class AtomicFile {
public:
    explicit AtomicFile(QString path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Makes the temporary file, refusing a `path` that is a symbolic link (the new bytes never take the
    // place a link points to, nor silently the link's). With a `mode` (e.g. kPrivateFile) it has that mode
    // from before its first byte; without, it gets the mode of the file it replaces, or for a new file
    // 0666 less the umask. `unnamedOnly`: where the disk cannot hold a file without a name, fails with
    // `unsupported` set in place of naming it.
    Status open(int mode = -1, bool unnamedOnly = false, bool* unsupported = nullptr);
    // The temporary file's descriptor, for writing.
    int handle() const { return fd_; }
    // Puts the file in place of `path`: `path` is the old file or the new one, never missing.
    Status commit();
    // Puts the file at `path` only when no file has that name: `path` is then the whole new file; when
    // one has (here or on another workstation of a shared folder), it stays as it is and `existed` is set.
    Status commitNew(bool* existed);
    // The failure of a write on handle() (errno), worded as open and commit word theirs.
    Status writeFailed() const;

private:
    QString path_;
    int fd_ = -1;
    QByteArray named_;  // the temporary file's name, when it has one
};

// A temporary name for a file to take the place of `path`, beside it: ".<name>.vesk-XXXXXX".
QByteArray temporaryNameBeside(const QString& path);
// Gives the unnamed file `fd` the name `path`, in one step also where a file has that name (then under a
// temporary name beside it first, renamed over it).
Status putInPlace(int fd, const QString& path);
// "Cannot write <path>: <the system's words for `error`>".
Status cannotWriteFile(const QString& path, int error);

// How long a temporary file must have been left unchanged before it counts as left behind: a write under
// way (on another workstation of a shared data folder, say) changes its file as it goes and ends in moments.
inline constexpr int kLeftoverAgeSeconds = 600;

// Removes from `folder` what this program's atomic writes left when their process was ended in the
// middle of one: regular files named as AtomicFile names its temporary files, and the protection key's
// temporary files ("protection.key.new" and a process number), unchanged for `minimumAgeSeconds`. Links and
// folders of such names, and every other file, stay. Returns the names removed.
QStringList removeWriteLeftovers(const QString& folder, int minimumAgeSeconds = kLeftoverAgeSeconds);

}  // namespace vesk
