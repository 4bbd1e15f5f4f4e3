/*
 * Wraps SQLite's default file layer in a shim that can refuse writes, truncations, syncs and
 * deletes and forwards the rest. Those four consult one shared State under its mutex: a full-disk
 * flag, an operation budget and, per file, undo records of what changed since its last sync. A
 * trial runs in order: install before opening a database, start the trial, let SQLite work until
 * the budget is spent and its calls fail, then lose power, which plays the records backwards into
 * the files.
 */
#include "support/FaultVfs.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace jw::test {

namespace {

// What one write or truncation replaced: the file's size before it, and its old bytes at `offset`.
struct Undo {
    int64_t offset;
    int64_t sizeBefore;
    std::vector<char> oldBytes;
};

struct State {
    std::mutex mutex;
    sqlite3_vfs* real = nullptr;
    bool failWrites = false;
    bool recording = false;
    // The trial's budget: with 2, two operations pass and the third is refused; with 0, the first
    // is refused; negative means no limit.
    int64_t dieAfter = -1;
    int64_t operations = 0;
    std::map<std::string, std::vector<Undo>> unsynced;  // by file path, oldest first
};

State& S() {
    static State state;
    return state;
}

struct ShimFile {
    // Must stay the first member: SQLite sees only a sqlite3_file pointer, and the casts back to
    // ShimFile rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
    const char* path;  // SQLite keeps the name alive while the file is open; null for temp files
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// Counts one operation of a trial; false when the machine is (now) dead.
bool Alive(State& s) {
    if (!s.recording) return true;
    // A refused operation is not counted, so the count stops at dieAfter and later calls are
    // refused as well.
    if (s.dieAfter >= 0 && s.operations >= s.dieAfter) return false;
    ++s.operations;
    return true;
}

// Saves what the coming change will replace, so it has to run before the real write or truncation.
// Callers hold the mutex.
void Record(State& s, ShimFile* f, int64_t offset, int64_t length) {
    if (!s.recording || f->path == nullptr) return;
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    Undo undo{offset, size, {}};
    if (offset < size) {
        // Only bytes that exist can be saved: 100 bytes written at 4050 into a file of 4096
        // replace 46 and add 54, so 46 are kept.
        undo.oldBytes.resize(static_cast<size_t>(std::min<int64_t>(length, size - offset)));
        f->real->pMethods->xRead(f->real, undo.oldBytes.data(), static_cast<int>(undo.oldBytes.size()),
                                 offset);
    }
    s.unsynced[f->path].push_back(std::move(undo));
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The full disk is checked first, so a write refused this way uses up none of the trial's
    // operations.
    if (s.failWrites) return SQLITE_FULL;
    if (!Alive(s)) return SQLITE_IOERR_WRITE;
    Record(s, reinterpret_cast<ShimFile*>(file), offset, amount);
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (s.failWrites) return SQLITE_FULL;
    if (!Alive(s)) return SQLITE_IOERR_TRUNCATE;
    sqlite3_int64 before = 0;
    Real(file)->pMethods->xFileSize(Real(file), &before);
    // Cutting 4096 bytes down to 1024 records the 3072 lost bytes at offset 1024; a call that does
    // not shrink the file records nothing.
    if (size < before) Record(s, reinterpret_cast<ShimFile*>(file), size, before - size);
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!Alive(s)) return SQLITE_IOERR_FSYNC;
    const int rc = Real(file)->pMethods->xSync(Real(file), flags);
    auto* f = reinterpret_cast<ShimFile*>(file);
    // Only a sync that succeeded makes the changes durable; after a failed one the records stay
    // and LosePower still undoes them.
    if (rc == SQLITE_OK && f->path != nullptr) s.unsynced.erase(f->path);
    return rc;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: shared memory for the WAL index, no memory-mapped reads (those would bypass xRead).
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes per file, which Install sizes for the shim plus the real
    // layer's own struct, so that struct starts right after the shim.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->path = name;
    sqlite3_vfs* real = S().real;
    const int rc = real->xOpen(real, name, shim->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open, so this mirrors
    // whether the real layer has anything to close.
    shim->base.pMethods = shim->real->pMethods != nullptr ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (!Alive(s)) return SQLITE_IOERR_DELETE;
        // Drops the records with the file; otherwise LosePower would write old bytes into a new
        // file created under the same name. A delete thus lasts at once, unlike a write.
        s.unsynced.erase(name);
    }
    return S().real->xDelete(S().real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return S().real->xAccess(S().real, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return S().real->xFullPathname(S().real, name, size, out);
}

// Puts the recorded bytes back, newest first, so each file is as its last sync left it.
void Restore(const std::string& path, const std::vector<Undo>& undos) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;  // removed since: nothing of it to restore
    // Order matters where records overlap: if A became B and then C, the records hold A then B,
    // and only going backwards ends at A.
    for (auto it = undos.rbegin(); it != undos.rend(); ++it) {
        if (!it->oldBytes.empty())
            (void)::pwrite(fd, it->oldBytes.data(), it->oldBytes.size(), static_cast<off_t>(it->offset));
        if (::ftruncate(fd, static_cast<off_t>(it->sizeBefore)) != 0) break;
    }
    ::close(fd);
}

}  // namespace

FaultVfs& FaultVfs::Install() {
    static FaultVfs instance;
    static sqlite3_vfs vfs = [] {
        sqlite3_initialize();
        State& s = S();
        // Has to happen before the registration below, or the default found would be this layer
        // and its calls would forward to themselves.
        s.real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *s.real;
        v.szOsFile = static_cast<int>(sizeof(ShimFile)) + s.real->szOsFile;
        v.zName = "jetwash-test-faults";
        v.pNext = nullptr;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    (void)registered;
    return instance;
}

void FaultVfs::FailWrites(bool on) {
    std::lock_guard lock(S().mutex);
    S().failWrites = on;
}

void FaultVfs::StartPowerLossTrial(int64_t operations) {
    std::lock_guard lock(S().mutex);
    S().recording = true;
    S().dieAfter = operations;
    S().operations = 0;
    S().unsynced.clear();
}

bool FaultVfs::Dead() const {
    std::lock_guard lock(S().mutex);
    // Already true once the last allowed operation has passed, before any call has been refused.
    return S().recording && S().dieAfter >= 0 && S().operations >= S().dieAfter;
}

int64_t FaultVfs::Operations() const {
    std::lock_guard lock(S().mutex);
    return S().operations;
}

// The operation count is left as it was, so a test can still read it afterwards; a full-disk
// setting stays on too.
void FaultVfs::LosePower() {
    std::lock_guard lock(S().mutex);
    for (const auto& [path, undos] : S().unsynced) Restore(path, undos);
    S().unsynced.clear();
    S().recording = false;
    S().dieAfter = -1;
}

void FaultVfs::Reset() {
    std::lock_guard lock(S().mutex);
    S().failWrites = false;
    S().recording = false;
    S().dieAfter = -1;
    S().operations = 0;
    S().unsynced.clear();
}

}  // namespace jw::test
