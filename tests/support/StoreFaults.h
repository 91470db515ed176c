// StoreFaults: a SQLite VFS for tests that sits in front of the default one and, when told, makes
// every file write fail as on a full disk, or kills the process with SIGKILL just before its Nth
// file write. Registered as the default VFS, so a Store opened while it is installed uses it; the
// game's code carries nothing of it.
//
// Use one at a time, in one thread (a test, or a forked child).
#pragma once

#include <sqlite3.h>

#include <csignal>
#include <cstddef>

namespace testsupport {

class StoreFaults {
public:
    StoreFaults() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.zName = "cubetrail-test-faults";
        vfs_.pAppData = this;
        vfs_.xOpen = &StoreFaults::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~StoreFaults() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    StoreFaults(const StoreFaults&) = delete;
    StoreFaults& operator=(const StoreFaults&) = delete;

    // Every write fails with SQLITE_FULL while set.
    bool diskFull = false;
    // Counts writes from now on; the `killAt`th (counted from 1) raises SIGKILL before it happens.
    void countWrites(std::size_t killAt = 0) {
        writes_ = 0;
        killAt_ = killAt;
        counting_ = true;
    }
    void stopCounting() { counting_ = false; }
    std::size_t writes() const { return writes_; }

private:
    // Our file: the base VFS's file right behind it.
    struct File {
        sqlite3_file base;  // pMethods: ours
        StoreFaults* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static StoreFaults& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file)->owner; }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real(); }

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto& self = *static_cast<StoreFaults*>(vfs->pAppData);
        auto* ours = reinterpret_cast<File*>(file);
        ours->owner = &self;
        ours->base.pMethods = nullptr;
        const int rc = self.base_->xOpen(self.base_, name, ours->real(), flags, outFlags);
        if (rc != SQLITE_OK || ours->real()->pMethods == nullptr) return rc;
        self.methods_ = *ours->real()->pMethods;
        self.methods_.xClose = &StoreFaults::close;
        self.methods_.xWrite = &StoreFaults::write;
        forward(self.methods_);
        ours->base.pMethods = &self.methods_;
        return rc;
    }

    static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }

    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        StoreFaults& self = of(file);
        if (self.diskFull) return SQLITE_FULL;
        if (self.counting_ && ++self.writes_ == self.killAt_) raise(SIGKILL);
        return real(file)->pMethods->xWrite(real(file), data, amount, offset);
    }

    // Every other method goes straight to the real file.
    static void forward(sqlite3_io_methods& m) {
        m.xRead = [](sqlite3_file* f, void* d, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), d, n, o); };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            if (of(f).diskFull) return SQLITE_FULL;
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); };
        m.xLock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); };
        m.xUnlock = [](sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return real(f)->pMethods->xFetch(real(f), o, n, out); };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool counting_ = false;
    std::size_t writes_ = 0;
    std::size_t killAt_ = 0;
};

}  // namespace testsupport
