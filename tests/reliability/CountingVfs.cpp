// The counting file layer over the engine's default one.
#include "CountingVfs.h"

#include <sqlite3.h>

#include "platform/WriteSteps.h"

namespace vesk::test {
namespace {

// Calls from the engine arrive here, go on to the layer that was the default before, and come back
// with its result unchanged; writes, truncations, syncs and deletions call writeStep first.
// Opening a file gives it the shared method table, which leads its later calls through the
// forwarders. Installation must come before any of this, since every path to the underlying layer
// starts from gReal.
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gCounting;
sqlite3_io_methods gMethods;

// Our file object: the engine's own file object follows it in the same allocation.
struct CountingFile {
    // Must stay the first member: the engine holds only a sqlite3_file pointer, which realOf casts
    // back to CountingFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int xClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    // Reported before the bytes go down, so a process that ends in this step leaves the file
    // without them.
    writeStep("database write");
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    writeStep("database truncate");
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    writeStep("database sync");
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return realOf(f)->pMethods->xFileSize(realOf(f), s); }
int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* r) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r); }
int xFileControl(sqlite3_file* f, int op, void* a) { return realOf(f)->pMethods->xFileControl(realOf(f), op, a); }
int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }

int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counting = reinterpret_cast<CountingFile*>(file);
    counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
    // The engine closes a file whose pMethods is set even when its open failed; null here means
    // there is nothing to close.
    counting->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, counting->real, flags, outFlags);
    // Tests the methods rather than rc, so that a failed open which still needs closing is closed
    // through xClose.
    if (counting->real->pMethods) {
        // Version 1 methods only: no shared memory (no WAL) and no memory mapping, as the program uses.
        gMethods = sqlite3_io_methods{};
        gMethods.iVersion = 1;
        gMethods.xClose = xClose;
        gMethods.xRead = xRead;
        gMethods.xWrite = xWrite;
        gMethods.xTruncate = xTruncate;
        gMethods.xSync = xSync;
        gMethods.xFileSize = xFileSize;
        gMethods.xLock = xLock;
        gMethods.xUnlock = xUnlock;
        gMethods.xCheckReservedLock = xCheckReservedLock;
        gMethods.xFileControl = xFileControl;
        gMethods.xSectorSize = xSectorSize;
        gMethods.xDeviceCharacteristics = xDeviceCharacteristics;
        counting->base.pMethods = &gMethods;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    writeStep("database delete");
    return gReal->xDelete(gReal, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* n, int f, int* r) { return gReal->xAccess(gReal, n, f, r); }
int xFullPathname(sqlite3_vfs*, const char* n, int size, char* out) { return gReal->xFullPathname(gReal, n, size, out); }

}  // namespace

void installCountingVfs() {
    // A second pass would find gCounting as the default and make it forward to itself without end.
    if (gReal) return;
    gReal = sqlite3_vfs_find(nullptr);
    gCounting = *gReal;
    gCounting.zName = "vesk-counting";
    // The engine allocates this many bytes per file: with 8-byte pointers, 16 for CountingFile,
    // then the underlying layer's own size from offset 16.
    gCounting.szOsFile = int(sizeof(CountingFile)) + gReal->szOsFile;
    gCounting.xOpen = xOpen;
    gCounting.xDelete = xDelete;
    gCounting.xAccess = xAccess;
    gCounting.xFullPathname = xFullPathname;
    gCounting.pAppData = nullptr;
    // The 1 makes it the default for connections opened from now on without naming a layer.
    sqlite3_vfs_register(&gCounting, 1);
}

}  // namespace vesk::test
