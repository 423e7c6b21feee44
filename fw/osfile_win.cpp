// The Win32 OS file layer: synchronous handles from CreateFileA.
#include "fw/osfile.h"

namespace fw {

namespace {

HANDLE ToHandle(OsHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Zero means success to callers, so a failure that left no error code becomes ERROR_GEN_FAILURE.
// Call it directly after the failed call, before another one replaces the code.
DWORD LastError()
{
    DWORD err = GetLastError();
    return err ? err : ERROR_GEN_FAILURE;
}

// Win32 flags name what other handles may do, the reverse of the deny modes: shareDenyWrite
// becomes FILE_SHARE_READ. No mode grants FILE_SHARE_DELETE.
DWORD ShareMode(OsOpenMode::Share share)
{
    switch (share) {
    case OsOpenMode::shareExclusive: return 0;
    case OsOpenMode::shareDenyWrite: return FILE_SHARE_READ;
    case OsOpenMode::shareDenyRead: return FILE_SHARE_WRITE;
    case OsOpenMode::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
    return 0;
}

DWORD Disposition(OsOpenMode::Disposition disposition)
{
    switch (disposition) {
    case OsOpenMode::openExisting: return OPEN_EXISTING;
    case OsOpenMode::openAlways: return OPEN_ALWAYS;
    case OsOpenMode::createAlways: return CREATE_ALWAYS;
    }
    return OPEN_EXISTING;
}

// Splits a 64-bit position into the two halves Win32 expects: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1. The event stays null.
OVERLAPPED At(ULONGLONG position)
{
    OVERLAPPED ov = {};
    ov.Offset = static_cast<DWORD>(position);
    ov.OffsetHigh = static_cast<DWORD>(position >> 32);
    return ov;
}

}  // namespace

DWORD OsFileSystem::Open(const char* path, const OsOpenMode& mode, OsHandle* handle)
{
    *handle = kInvalidOsHandle;
    DWORD access = (mode.read ? GENERIC_READ : 0) | (mode.write ? GENERIC_WRITE : 0);
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (mode.writeThrough) flags |= FILE_FLAG_WRITE_THROUGH;
    if (mode.sequentialScan) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
    if (mode.randomAccess) flags |= FILE_FLAG_RANDOM_ACCESS;
    // The structure is here for the inherit flag; its null descriptor leaves the default security
    // in place.
    SECURITY_ATTRIBUTES sa = {};
    sa.nLength = sizeof sa;
    sa.bInheritHandle = mode.inheritable ? TRUE : FALSE;
    HANDLE h = CreateFileA(path, access, ShareMode(mode.share), &sa, Disposition(mode.disposition),
                           flags, nullptr);
    // Only the handle tells success from failure: OPEN_ALWAYS and CREATE_ALWAYS set
    // ERROR_ALREADY_EXISTS even when they succeed on an existing file.
    if (h == INVALID_HANDLE_VALUE) return LastError();
    *handle = reinterpret_cast<OsHandle>(h);
    return 0;
}

DWORD OsFileSystem::Close(OsHandle handle)
{
    return CloseHandle(ToHandle(handle)) ? 0 : LastError();
}

DWORD OsFileSystem::Read(OsHandle handle, void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    char* p = static_cast<char*>(buffer);
    while (*done < count) {
        DWORD n = 0;
        if (!ReadFile(ToHandle(handle), p + *done, count - *done, &n, nullptr)) return LastError();
        // A successful read of zero bytes marks the end of the file. The result is still 0, and
        // the caller sees the end from *done being less than count.
        if (n == 0) break;
        *done += n;
    }
    return 0;
}

DWORD OsFileSystem::Write(OsHandle handle, const void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (*done < count) {
        DWORD n = 0;
        if (!WriteFile(ToHandle(handle), p + *done, count - *done, &n, nullptr)) return LastError();
        // Without this return, a write that succeeds but stores nothing would repeat forever.
        if (n == 0) return ERROR_DISK_FULL;
        *done += n;
    }
    return 0;
}

DWORD OsFileSystem::ReadAt(OsHandle handle, ULONGLONG position, void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    char* p = static_cast<char*>(buffer);
    while (*done < count) {
        // Rebuilt each round, since a partial transfer moves the start: after 100 bytes from
        // position 4096, the next read begins at 4196.
        OVERLAPPED ov = At(position + *done);
        DWORD n = 0;
        if (!ReadFile(ToHandle(handle), p + *done, count - *done, &n, &ov)) {
            const DWORD err = GetLastError();
            // With an OVERLAPPED, a read starting at or past the end fails with this code instead
            // of returning zero bytes. It ends the loop normally, so ReadAt reports the end as
            // Read does.
            if (err == ERROR_HANDLE_EOF) break;
            return err ? err : ERROR_GEN_FAILURE;
        }
        if (n == 0) break;
        *done += n;
    }
    return 0;
}

DWORD OsFileSystem::WriteAt(OsHandle handle, ULONGLONG position, const void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (*done < count) {
        OVERLAPPED ov = At(position + *done);
        DWORD n = 0;
        if (!WriteFile(ToHandle(handle), p + *done, count - *done, &n, &ov)) return LastError();
        if (n == 0) return ERROR_DISK_FULL;
        *done += n;
    }
    return 0;
}

DWORD OsFileSystem::Seek(OsHandle handle, LONGLONG offset, OsSeekOrigin origin, ULONGLONG* position)
{
    DWORD method = origin == osSeekBegin ? FILE_BEGIN : origin == osSeekCurrent ? FILE_CURRENT
                                                                                : FILE_END;
    LARGE_INTEGER distance;
    // The distance is signed, so a negative offset moves back from the current position or the
    // end.
    distance.QuadPart = offset;
    LARGE_INTEGER result;
    if (!SetFilePointerEx(ToHandle(handle), distance, &result, method)) return LastError();
    *position = static_cast<ULONGLONG>(result.QuadPart);
    return 0;
}

DWORD OsFileSystem::GetSize(OsHandle handle, ULONGLONG* size)
{
    LARGE_INTEGER result;
    if (!GetFileSizeEx(ToHandle(handle), &result)) return LastError();
    *size = static_cast<ULONGLONG>(result.QuadPart);
    return 0;
}

DWORD OsFileSystem::GetIdentity(OsHandle handle, ULONGLONG identity[2])
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(ToHandle(handle), &info)) return LastError();
    identity[0] = info.dwVolumeSerialNumber;
    identity[1] = static_cast<ULONGLONG>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return 0;
}

// SetEndOfFile cuts or extends at the file pointer, so the pointer is saved, moved to size and put
// back. With the pointer at 100 and size 40, the file ends at 40 and the pointer returns to 100.
// Seek is virtual, so an override in a derived class sees these calls too.
DWORD OsFileSystem::SetSize(OsHandle handle, ULONGLONG size)
{
    ULONGLONG saved = 0;
    if (DWORD err = Seek(handle, 0, osSeekCurrent, &saved)) return err;
    ULONGLONG ignored = 0;
    if (DWORD err = Seek(handle, static_cast<LONGLONG>(size), osSeekBegin, &ignored)) return err;
    // The error is kept before the restoring Seek, which could replace the last error code. The
    // pointer is restored even if the resize failed.
    DWORD err = SetEndOfFile(ToHandle(handle)) ? 0 : LastError();
    Seek(handle, static_cast<LONGLONG>(saved), osSeekBegin, &ignored);
    return err;
}

DWORD OsFileSystem::Flush(OsHandle handle)
{
    return FlushFileBuffers(ToHandle(handle)) ? 0 : LastError();
}

DWORD OsFileSystem::Lock(OsHandle handle, ULONGLONG position, ULONGLONG count)
{
    OVERLAPPED ov = At(position);
    // LOCKFILE_FAIL_IMMEDIATELY makes a conflict return at once; without it the call would wait
    // for the other holder. The range's start travels in the OVERLAPPED, its length in two halves.
    if (LockFileEx(ToHandle(handle), LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK, 0,
                   static_cast<DWORD>(count), static_cast<DWORD>(count >> 32), &ov)) {
        return 0;
    }
    return LastError();
}

DWORD OsFileSystem::Unlock(OsHandle handle, ULONGLONG position, ULONGLONG count)
{
    OVERLAPPED ov = At(position);
    if (UnlockFileEx(ToHandle(handle), 0, static_cast<DWORD>(count), static_cast<DWORD>(count >> 32), &ov)) {
        return 0;
    }
    return LastError();
}

DWORD OsFileSystem::UnlockRanges(OsHandle handle, const ULONGLONG (*ranges)[2], DWORD count)
{
    // Each range needs its own Win32 call. After a failure, the ranges before it stay unlocked and
    // the later ones are not tried.
    for (DWORD i = 0; i < count; ++i) {
        if (DWORD err = Unlock(handle, ranges[i][0], ranges[i][1])) return err;
    }
    return 0;
}

DWORD OsFileSystem::Remove(const char* path) { return DeleteFileA(path) ? 0 : LastError(); }

DWORD OsFileSystem::Rename(const char* from, const char* to)
{
    return MoveFileA(from, to) ? 0 : LastError();
}

DWORD OsFileSystem::MapShared(OsHandle handle, const char* path, ULONGLONG offset, DWORD size, void** view)
{
    *view = nullptr;
    // The last test keeps offset + size from wrapping past 64 bits.
    if (size == 0 || offset % kMapAlignment != 0 || offset > ~0ull - size) return ERROR_INVALID_PARAMETER;
    // A network drive's views on two computers need not agree.
    char full[MAX_PATH];
    const DWORD n = GetFullPathNameA(path, MAX_PATH, full, nullptr);
    // When the buffer is too small, the call returns the size it needs, so n >= MAX_PATH means
    // full was not filled. A path that cannot be resolved is refused, not assumed to be local.
    if (n == 0 || n >= MAX_PATH) return ERROR_NOT_SUPPORTED;
    // Two leading slashes mark a network share or device path, which has no drive letter to query.
    if ((full[0] == '\\' || full[0] == '/') && (full[1] == '\\' || full[1] == '/')) return ERROR_NOT_SUPPORTED;
    const char root[4] = {full[0], ':', '\\', 0};
    // A network share can also be mapped to a letter, so the drive type is asked for its root:
    // "D:\x\a.vdt" is checked as "D:\".
    if (full[1] != ':' || GetDriveTypeA(root) == DRIVE_REMOTE) return ERROR_NOT_SUPPORTED;
    // A mapping larger than the file extends it; none shrinks it.
    const ULONGLONG end = offset + size;
    // The mapping covers the file from its start, so its size is end, not size: offset 65536 and
    // size 4096 give 69632. PAGE_READWRITE needs a handle opened for both reading and writing.
    HANDLE mapping = CreateFileMappingA(ToHandle(handle), nullptr, PAGE_READWRITE, static_cast<DWORD>(end >> 32),
                                        static_cast<DWORD>(end), nullptr);
    if (!mapping) return LastError();
    void* p = MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, static_cast<DWORD>(offset >> 32),
                            static_cast<DWORD>(offset), size);
    // Taken before CloseHandle, which could change the last error. The mapping handle is closed
    // whether or not the view was made.
    const DWORD err = p ? 0 : LastError();
    CloseHandle(mapping);  // the view keeps the mapping
    *view = p;
    return err;
}

// Windows finds the view's extent from its base address, so the size goes unused here.
DWORD OsFileSystem::Unmap(void* view, DWORD)
{
    if (!view) return ERROR_INVALID_PARAMETER;
    return UnmapViewOfFile(view) ? 0 : LastError();
}

}  // namespace fw
