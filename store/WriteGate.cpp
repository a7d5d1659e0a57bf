#include "WriteGate.h"

#include <sqlite3.h>

#include "StrayJournal.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ADODB {

namespace {

// One of the engine's open files: the system layer's own file follows it
// in the same memory.
struct GatedFile {
    sqlite3_file base;
    sqlite3_file* real;
    WriteGate* gate;
    const char* name;  // the engine's, kept by it while the file is open
    bool journal;      // the rollback journal of a database file
};

// The open journals, so that a database file's commit finds its own.
std::mutex journalsMutex;
std::vector<GatedFile*> journals;

// Marks the journal of the database file `name` with what its first page
// `page` is about to become in the file (StrayJournal.h), and has the disk
// keep the mark before any page of the commit goes into the file. The
// engine has synced its journal by then and writes no more into it; the
// mark shares the header's sector, so it too is on the disk before the
// file is touched: a power cut while it is written leaves the file as it
// was, and once the file's pages go in, the journal does not change again.
void StampJournal(sqlite3_file* database, const char* name, const void* page, int size)
{
    // The journal's header fills a sector: the mark goes only where the
    // header leaves room for it.
    const int sector = database->pMethods->xSectorSize(database);
    if (sector >= 32 && sector < kStampOffset + kStampSize)
        return;
    const std::string journalName = std::string(name) + "-journal";
    const std::lock_guard<std::mutex> lock(journalsMutex);
    for (GatedFile* journal : journals) {
        if (journalName != journal->name)
            continue;
        unsigned char stamp[kStampSize];
        JournalStamp(static_cast<const unsigned char*>(page), size, stamp);
        if (journal->real->pMethods->xWrite(journal->real, stamp, kStampSize, kStampOffset) == SQLITE_OK)
            journal->real->pMethods->xSync(journal->real, SQLITE_SYNC_NORMAL);
        return;
    }
}

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<GatedFile*>(file)->real; }

std::function<void(long long)>& AfterWriteSlot()
{
    static std::function<void(long long)> observer;
    return observer;
}

std::function<void()>& BeforeLookSlot()
{
    static std::function<void()> observer;
    return observer;
}

// Every method goes to the system layer's file; writing and truncating
// first pass the gate of a database file.
int Close(sqlite3_file* file)
{
    if (auto* gated = reinterpret_cast<GatedFile*>(file); gated->journal) {
        const std::lock_guard<std::mutex> lock(journalsMutex);
        journals.erase(std::remove(journals.begin(), journals.end(), gated), journals.end());
    }
    sqlite3_file* real = Real(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset)
{
    if (reinterpret_cast<GatedFile*>(file)->gate && BeforeLookSlot())
        BeforeLookSlot()();
    return Real(file)->pMethods->xRead(Real(file), data, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (WriteGate* gate = reinterpret_cast<GatedFile*>(file)->gate) {
        // The first page goes first: the journal learns what it becomes,
        // before the gate's last look, so that the look stays the last
        // thing before the commit's pages.
        if (!gate->shut && offset == 0 && amount >= static_cast<int>(sizeof gate->pageOne))
            StampJournal(Real(file), reinterpret_cast<GatedFile*>(file)->name, data, amount);
        if (!gate->shut && gate->armed) {
            if (BeforeLookSlot())
                BeforeLookSlot()();
            gate->armed = false;
            gate->asked = std::chrono::steady_clock::now();
            gate->shut = gate->mayWrite && !gate->mayWrite();
        }
        if (gate->shut)
            return SQLITE_IOERR_WRITE;
        const int rc = Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
        gate->lastWrite = std::chrono::steady_clock::now();
        if (rc == SQLITE_OK && offset == 0 && amount >= static_cast<int>(sizeof gate->pageOne)) {
            std::memcpy(gate->pageOne, data, sizeof gate->pageOne);
            gate->wrotePageOne = true;
        }
        if (AfterWriteSlot())
            AfterWriteSlot()(offset);
        return rc;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size)
{
    // Truncating never asks; it only looks whether the gate is shut already.
    if (const WriteGate* gate = reinterpret_cast<GatedFile*>(file)->gate; gate && gate->shut)
        return SQLITE_IOERR_TRUNCATE;
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) { return Real(file)->pMethods->xSync(Real(file), flags); }
int FileSize(sqlite3_file* file, sqlite3_int64* size) { return Real(file)->pMethods->xFileSize(Real(file), size); }
int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out)
{
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg)
{
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
int DeviceCharacteristics(sqlite3_file* file) { return Real(file)->pMethods->xDeviceCharacteristics(Real(file)); }
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) { return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag); }
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The methods of a file, as many as the system layer's own file has.
sqlite3_io_methods MethodsLike(int version)
{
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    // Shared memory methods exist from version 2 and memory-mapped pages from version 3; claiming
    // more than the real file has would send calls to methods it lacks.
    if (version >= 2) {
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = Fetch;
        methods.xUnfetch = Unfetch;
    }
    return methods;
}

// Indexed by version less one. Their addresses also let SetWriteGate recognise the files of this
// layer.
const sqlite3_io_methods kMethods[3] = {MethodsLike(1), MethodsLike(2), MethodsLike(3)};

sqlite3_vfs* system = nullptr;
sqlite3_vfs layer;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* gated = reinterpret_cast<GatedFile*>(file);
    gated->real = reinterpret_cast<sqlite3_file*>(gated + 1);
    gated->real->pMethods = nullptr;
    gated->gate = nullptr;
    gated->name = name ? name : "";
    gated->journal = false;
    const int rc = system->xOpen(system, name, gated->real, flags, outFlags);
    const sqlite3_io_methods* real = gated->real->pMethods;
    file->pMethods = real ? &kMethods[real->iVersion >= 3 ? 2 : real->iVersion == 2 ? 1 : 0] : nullptr;
    if (rc == SQLITE_OK && real && name && (flags & SQLITE_OPEN_MAIN_JOURNAL)) {
        gated->journal = true;
        const std::lock_guard<std::mutex> lock(journalsMutex);
        journals.push_back(gated);
    }
    return rc;
}

// The rest is the system layer's.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return system->xDelete(system, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return system->xAccess(system, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return system->xFullPathname(system, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return system->xDlOpen(system, name); }
void DlError(sqlite3_vfs*, int size, char* out) { system->xDlError(system, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return system->xDlSym(system, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { system->xDlClose(system, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return system->xRandomness(system, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return system->xSleep(system, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return system->xCurrentTime(system, out); }
int GetLastError(sqlite3_vfs*, int size, char* out)
{
    return system->xGetLastError ? system->xGetLastError(system, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return system->xCurrentTimeInt64(system, out); }

constexpr const char* kName = "tamberlune-gate";

}  // namespace

const char* GatedFileLayer()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        // Null asks for the default layer; it must be found before registering, as the forwarded
        // calls use it.
        system = sqlite3_vfs_find(nullptr);
        if (!system)
            return;
        layer = sqlite3_vfs{};
        layer.iVersion = 2;
        layer.szOsFile = static_cast<int>(sizeof(GatedFile)) + system->szOsFile;
        layer.mxPathname = system->mxPathname;
        layer.zName = kName;
        layer.xOpen = Open;
        layer.xDelete = Delete;
        layer.xAccess = Access;
        layer.xFullPathname = FullPathname;
        layer.xDlOpen = DlOpen;
        layer.xDlError = DlError;
        layer.xDlSym = DlSym;
        layer.xDlClose = DlClose;
        layer.xRandomness = Randomness;
        layer.xSleep = Sleep;
        layer.xCurrentTime = CurrentTime;
        layer.xGetLastError = GetLastError;
        // Left null, it makes the engine fall back on xCurrentTime.
        layer.xCurrentTimeInt64 = system->iVersion >= 2 && system->xCurrentTimeInt64 ? CurrentTimeInt64 : nullptr;
        // The 0 leaves the default layer as it was: only connections that name this layer go
        // through it.
        sqlite3_vfs_register(&layer, 0);
    });
    return system ? kName : nullptr;
}

void SetAfterGatedWrite(std::function<void(long long)> observer) { AfterWriteSlot() = std::move(observer); }

void SetBeforeGatedLook(std::function<void()> observer) { BeforeLookSlot() = std::move(observer); }

bool SetWriteGate(sqlite3* db, WriteGate* gate)
{
    sqlite3_file* file = nullptr;
    // The methods are compared before the cast: only a file opened by this layer is a GatedFile.
    // Any other gives false.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || (file->pMethods != &kMethods[0] && file->pMethods != &kMethods[1] && file->pMethods != &kMethods[2]))
        return false;
    // A null gate lets writes through unasked again.
    reinterpret_cast<GatedFile*>(file)->gate = gate;
    return true;
}

}  // namespace ADODB
