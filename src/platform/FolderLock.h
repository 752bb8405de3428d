// One running copy of the program per program folder. The copies of one folder share its work files (the print
// jobs, the data pages, the transmitter's reply), so a second copy there would mix one client's pages or receipt
// into another's. The lock is the operating system's lock on a file of the folder: it ends with the process that
// holds it, however that process ends.
#pragma once

#include <QString>
#include <memory>

namespace vesk {

// The lock file's name in the program folder.
inline constexpr const char* kFolderLockFile = "VeskTaxIL.lck";

class FolderLock {
public:
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Outcome { Taken, HeldByAnother, Failed };
    // Takes the lock of `folder`. Held by another: a running copy has it. Failed: the lock file cannot be made
    // (`error` says why). The lock lasts as long as the object.
    static std::unique_ptr<FolderLock> take(const QString& folder, Outcome& outcome, QString* error = nullptr);

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace vesk
