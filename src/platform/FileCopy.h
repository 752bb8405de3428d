// Copying a file over another atomically, and removing and renaming a file, as steps of the platform's
// writes.
#pragma once

#include <QString>

#include "platform/Status.h"

namespace vesk {

// Copies `from` over `to` atomically: `to` is either what it was or the whole copy, never a part
// and never missing; the copy has the permissions of `from`, or `mode` when given (kPrivateFile for
// an e-file, whatever its source allowed). Refuses when `from` cannot be read, and a `to` that is a symbolic
// link (OwnFiles.h).
Status replaceWithCopy(const QString& from, const QString& to, int mode = -1);

// Removes a file; true when it is gone.
bool removeFile(const QString& path);

// Renames `from` to `to` in one step, replacing a file named `to`: `to` is the old file or the renamed
// one, never missing. Refuses a `from` that is a symbolic link or no regular file (OwnFiles.h).
Status renameFile(const QString& from, const QString& to);

}  // namespace vesk
