#pragma once
// The OS calls under CFile: one class with the real implementation
// (osfile_win.cpp: CreateFileA and friends; osfile_posix.cpp: open/fcntl),
// reached through a replaceable pointer so tests can make single calls fail.
//
// Every call returns 0 on success or the OS error code (a Win32 error in the
// win build, an errno value natively); results come back through out
// parameters. Paths are passed as the program writes them ("C:\x\a.vdt", or
// natively "/tmp/x\daten\a.vdt"); the native implementation maps them with
// fw::NativePath.
//
// Fault injection: derive from OsFileSystem, override the calls to break
// (forwarding the rest to the base class), and install it with
// ScopedOsFileSystem. A CFile keeps the file system it was opened with until
// it closes, so swapping never mixes handles of two implementations. Swap
// only while no other thread opens files.
//
//   struct FullDisk : fw::OsFileSystem {
//       DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override {
//           *done = 0;
//           return fw::kOsErrDiskFull;
//       }
//   } fullDisk;
//   fw::ScopedOsFileSystem use(&fullDisk);
//
// Locks: exclusive, non-blocking, on byte ranges (which may lie past the end
// of the file). A range that overlaps one held through another handle, in
// this process or another, or through the same handle, fails with
// kOsErrLockViolation. An unlock must name exactly a range this handle
// locked; anything else fails (Windows: ERROR_NOT_LOCKED, Wine 8:
// ERROR_LOCK_VIOLATION, natively ENOLCK; all map to lockViolation). Closing
// a handle releases its locks. Differences between the builds:
// - Windows locks are mandatory (other handles cannot read or write a
//   locked range), but Wine 8 does not enforce that, and native locks are
//   advisory: only locks exclude locks.
// - Zero-length ranges: natively they lock nothing; Wine lets a zero-length
//   lock block the same handle's later overlapping locks. Do not use them.
// - Share modes are enforced only by Windows. Natively they are ignored.

#include "fw/platform.h"

#ifndef _WIN32
#include <cerrno>
#endif

namespace fw {

// A Win32 HANDLE in the win build; natively a pointer to the posix layer's
// handle record. Either way -1 is "no file".
typedef intptr_t OsHandle;
const OsHandle kInvalidOsHandle = -1;

// Error codes tests inject and code compares against.
#ifdef _WIN32
const DWORD kOsErrNotFound = ERROR_FILE_NOT_FOUND;
const DWORD kOsErrPathNotFound = ERROR_PATH_NOT_FOUND;
const DWORD kOsErrAccessDenied = ERROR_ACCESS_DENIED;
const DWORD kOsErrSharingViolation = ERROR_SHARING_VIOLATION;
const DWORD kOsErrLockViolation = ERROR_LOCK_VIOLATION;
const DWORD kOsErrDiskFull = ERROR_DISK_FULL;
const DWORD kOsErrIo = ERROR_WRITE_FAULT;
const DWORD kOsErrAlreadyExists = ERROR_ALREADY_EXISTS;
const DWORD kOsErrInvalidHandle = ERROR_INVALID_HANDLE;
const DWORD kOsErrInvalidArgument = ERROR_INVALID_PARAMETER;
const DWORD kOsErrInvalidName = ERROR_INVALID_NAME;
const DWORD kOsErrNotSupported = ERROR_NOT_SUPPORTED;
#else
const DWORD kOsErrNotFound = ENOENT;
const DWORD kOsErrPathNotFound = ENOTDIR;
const DWORD kOsErrAccessDenied = EACCES;
const DWORD kOsErrSharingViolation = EBUSY;  // never raised natively
const DWORD kOsErrLockViolation = EAGAIN;
const DWORD kOsErrDiskFull = ENOSPC;
const DWORD kOsErrIo = EIO;
const DWORD kOsErrAlreadyExists = EEXIST;
const DWORD kOsErrInvalidHandle = EBADF;
const DWORD kOsErrInvalidArgument = EINVAL;
const DWORD kOsErrInvalidName = EINVAL;
const DWORD kOsErrNotSupported = EOPNOTSUPP;
#endif

// Shared views start at multiples of this (Windows' allocation granularity,
// a multiple of the page size).
const ULONGLONG kMapAlignment = 65536;

struct OsOpenMode {
    enum Share {
        shareExclusive,
        shareDenyWrite,
        shareDenyRead,
        shareDenyNone
    };
    enum Disposition {
        openExisting,  // fails if missing
        openAlways,    // creates if missing, keeps contents
        createAlways,  // creates or truncates
    };
    bool read = true;
    bool write = false;
    Share share = shareExclusive;
    Disposition disposition = openExisting;
    bool inheritable = false;
    bool writeThrough = false;
    bool sequentialScan = false;
    bool randomAccess = false;
};

// Seek origins, same values as CFile::begin/current/end.
enum OsSeekOrigin {
    osSeekBegin = 0,
    osSeekCurrent = 1,
    osSeekEnd = 2
};

class OsFileSystem {
public:
    virtual ~OsFileSystem() = default;

    virtual DWORD Open(const char* path, const OsOpenMode& mode, OsHandle* handle);
    virtual DWORD Close(OsHandle handle);
    // Reads until count bytes or the end of the file; *done < count only at
    // the end or on error.
    virtual DWORD Read(OsHandle handle, void* buffer, DWORD count, DWORD* done);
    // Writes all count bytes or reports an error; *done says how many made it.
    virtual DWORD Write(OsHandle handle, const void* buffer, DWORD count, DWORD* done);
    // As Read and Write at the given position, in one call (pread/pwrite;
    // ReadFile/WriteFile with the offset in an OVERLAPPED). The file position
    // afterwards is unspecified: POSIX keeps it, Windows moves it.
    virtual DWORD ReadAt(OsHandle handle, ULONGLONG position, void* buffer, DWORD count, DWORD* done);
    virtual DWORD WriteAt(OsHandle handle, ULONGLONG position, const void* buffer, DWORD count, DWORD* done);
    virtual DWORD Seek(OsHandle handle, LONGLONG offset, OsSeekOrigin origin, ULONGLONG* position);
    virtual DWORD GetSize(OsHandle handle, ULONGLONG* size);
    // Names the file itself, not its path: two handles of one file give the
    // same identity, a file put in place of another (rename, re-create) a
    // different one. Device and inode natively, volume serial and file index
    // on Windows.
    virtual DWORD GetIdentity(OsHandle handle, ULONGLONG identity[2]);
    // Truncates or extends (with zeros); the file position is unchanged.
    virtual DWORD SetSize(OsHandle handle, ULONGLONG size);
    // Writes OS buffers to the disk (FlushFileBuffers / fsync).
    virtual DWORD Flush(OsHandle handle);
    virtual DWORD Lock(OsHandle handle, ULONGLONG position, ULONGLONG count);
    virtual DWORD Unlock(OsHandle handle, ULONGLONG position, ULONGLONG count);
    // Unlock of each of count ranges (position and count each), in one call
    // natively where no other range of the handle lies between them. Stops
    // at the first that fails.
    virtual DWORD UnlockRanges(OsHandle handle, const ULONGLONG (*ranges)[2], DWORD count);
    virtual DWORD Remove(const char* path);
    // Fails with kOsErrAlreadyExists when the target exists (MoveFile's rule,
    // kept natively too).
    virtual DWORD Rename(const char* from, const char* to);
    // A view of size bytes of the file from offset (a multiple of
    // kMapAlignment), shared by every process that maps the file and seen by
    // its reads and writes (mmap MAP_SHARED; a file mapping on Windows). A
    // shorter file grows to offset + size; none shrinks. Refused with
    // kOsErrNotSupported on a network file system, where the views of two
    // computers need not agree. path: the file's, as opened.
    virtual DWORD MapShared(OsHandle handle, const char* path, ULONGLONG offset, DWORD size, void** view);
    virtual DWORD Unmap(void* view, DWORD size);
};

// The file system CFile uses for new opens.
OsFileSystem& CurrentOsFileSystem();
// The real one.
OsFileSystem& RealOsFileSystem();
// Installs fs (nullptr: the real one); returns the previous one.
OsFileSystem* SetOsFileSystem(OsFileSystem* fs);

class ScopedOsFileSystem {
public:
    explicit ScopedOsFileSystem(OsFileSystem* fs) : m_previous(SetOsFileSystem(fs)) {}
    ~ScopedOsFileSystem() { SetOsFileSystem(m_previous); }
    ScopedOsFileSystem(const ScopedOsFileSystem&) = delete;
    ScopedOsFileSystem& operator=(const ScopedOsFileSystem&) = delete;

private:
    OsFileSystem* m_previous;
};

}  // namespace fw
