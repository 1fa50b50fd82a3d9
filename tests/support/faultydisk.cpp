/*
 * Puts a layer in front of SQLite's default file system (VFS) that can make writes fail on demand.
 * While a FaultyDisk lives, the layer is the default, so databases opened then get a ShimFile
 * whose calls pass on to the real file. The write call alone looks at the shared fault first.
 * Fault and counter are global to the layer, so they act on all files opened through it, and a
 * database must be opened after the FaultyDisk is made to be affected.
 */
#include "faultydisk.h"

#include <sqlite3.h>

#include <atomic>

namespace {

// Also tells whether the tables below have been filled: null means not yet.
sqlite3_vfs* s_base = nullptr;  // SQLite's own file layer
// Static, because SQLite keeps the pointers to both tables for as long as the layer or a file
// opened through it is in use.
sqlite3_vfs s_vfs;
sqlite3_io_methods s_methods;
std::atomic<int> s_fault{0};
std::atomic<int> s_failed{0};

// Our file in front of SQLite's: the real one follows it in the same memory.
struct ShimFile {
  // Must stay the first member: SQLite hands out sqlite3_file pointers, and Real() casts them back
  // to ShimFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

// A failing write returns before the real file is touched, so nothing of it reaches the disk. The
// fault is read afresh on each call and can be switched while a database is open. Truncating,
// syncing and the shared memory calls are not affected.
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  switch (static_cast<FaultyDisk::Fault>(s_fault.load())) {
    case FaultyDisk::Fault::Full:
      ++s_failed;
      return SQLITE_FULL;
    case FaultyDisk::Fault::IoError:
      ++s_failed;
      return SQLITE_IOERR_WRITE;
    case FaultyDisk::Fault::None:
      break;
  }
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

void InitMethods() {
  // Version 3 announces the shared memory and the fetch methods to SQLite. They are forwarded
  // without a look at the real file's version, so the base layer's files must offer them too.
  s_methods.iVersion = 3;
  // Closes the real file alone; SQLite owns the memory of both and frees it.
  s_methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
  s_methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
  };
  s_methods.xWrite = Write;
  s_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
  };
  s_methods.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
  s_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
  };
  s_methods.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
  s_methods.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
  s_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
  };
  s_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
  };
  s_methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
  s_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  };
  s_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
  };
  s_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
  };
  s_methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
  s_methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
  };
  s_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
  };
  s_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
  };
}

// SQLite allocates szOsFile bytes and passes them here. The shim takes the front and the real file
// starts right behind it.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Cleared first, so that after xOpen a null shows that the base set no methods.
  shim->real->pMethods = nullptr;
  const int rc = s_base->xOpen(s_base, name, shim->real, flags, outFlags);
  // SQLite calls xClose after a failed open too if the methods are set. Mirroring the real file's
  // state lets that close reach the base exactly when the base expects it, and keeps
  // Real(f)->pMethods from being null in a forwarder.
  shim->base.pMethods = shim->real->pMethods ? &s_methods : nullptr;
  return rc;
}

void InitVfs() {
  s_base = sqlite3_vfs_find(nullptr);
  InitMethods();
  // The copy brings along the path limit and the version number. SQLite uses the later slots, such
  // as xCurrentTimeInt64 and xSetSystemCall, according to that version, so they are called just
  // when the base has them.
  s_vfs = *s_base;
  // The link belongs to SQLite's list of layers and is set when this one is registered.
  s_vfs.pNext = nullptr;
  s_vfs.zName = "velmora-faulty-disk";
  // Room for both files: with a shim of 16 bytes and a base file of 120, SQLite allocates 136 and
  // the real file begins at byte 16.
  s_vfs.szOsFile = int(sizeof(ShimFile)) + s_base->szOsFile;
  s_vfs.pAppData = nullptr;
  s_vfs.xOpen = Open;
  // Everything else is the base's, called with the base.
  s_vfs.xDelete = [](sqlite3_vfs*, const char* name, int sync) { return s_base->xDelete(s_base, name, sync); };
  s_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return s_base->xAccess(s_base, name, flags, out);
  };
  s_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int n, char* out) {
    return s_base->xFullPathname(s_base, name, n, out);
  };
  s_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return s_base->xDlOpen(s_base, name); };
  s_vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { s_base->xDlError(s_base, n, out); };
  s_vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* sym) { return s_base->xDlSym(s_base, h, sym); };
  s_vfs.xDlClose = [](sqlite3_vfs*, void* h) { s_base->xDlClose(s_base, h); };
  s_vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return s_base->xRandomness(s_base, n, out); };
  s_vfs.xSleep = [](sqlite3_vfs*, int us) { return s_base->xSleep(s_base, us); };
  s_vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return s_base->xCurrentTime(s_base, out); };
  s_vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return s_base->xGetLastError(s_base, n, out); };
  s_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
    return s_base->xCurrentTimeInt64(s_base, out);
  };
  s_vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
    return s_base->xSetSystemCall(s_base, name, p);
  };
  s_vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) { return s_base->xGetSystemCall(s_base, name); };
  s_vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) { return s_base->xNextSystemCall(s_base, name); };
}

}  // namespace

FaultyDisk::FaultyDisk() {
  // The base is looked up once. With a second FaultyDisk alive at the same time, the default would
  // be s_vfs itself and the forwarders would call themselves without end.
  if (!s_base) InitVfs();
  s_fault = 0;
  s_failed = 0;
  // The 1 makes it the default for connections that name no layer. Those already open keep the one
  // they were opened with.
  sqlite3_vfs_register(&s_vfs, 1);
}

// The base becomes the default again, but s_vfs stays registered, and its tables stay valid for
// files still open.
FaultyDisk::~FaultyDisk() {
  heal();
  // Databases still open through it keep using it, writing as usual.
  sqlite3_vfs_register(s_base, 1);
}

// The counter is cleared by Fault::None alone. Two failures under Full and one more after a change
// to IoError make 3, and a test must read failedWrites() before it sets None.
void FaultyDisk::fail(Fault fault) {
  s_fault = static_cast<int>(fault);
  if (fault == Fault::None) s_failed = 0;
}

int FaultyDisk::failedWrites() const { return s_failed; }
