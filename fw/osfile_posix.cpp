// The native OS file layer: POSIX calls shaped like their Win32 counterparts.
//
// - Paths go through fw::NativePath.
// - ENOENT whose parent directory is missing becomes ENOTDIR, the analogue
//   of ERROR_PATH_NOT_FOUND, so CFile reports badPath as on Windows.
// - Opening a directory fails (EISDIR), as CreateFileA does.
// - Locks are open-file-description locks (F_OFD_SETLK): they belong to the
//   handle, so two handles in one process exclude each other as on Windows.
//   Each handle also lists its ranges, to refuse what Windows refuses: a
//   range overlapping one the same handle holds (EAGAIN), and an unlock that
//   is not exactly a held range (ENOLCK).
//   A write lock needs a descriptor open for writing, so a read-only open
//   gets an O_RDWR descriptor when the file permits it and this layer refuses
//   writes through it itself; otherwise it falls back to O_RDONLY and read
//   locks, which exclude writers' locks only.
// - Share modes are ignored.
// - A shared view is refused on file systems whose files other computers
//   may change (NFS, SMB, FUSE and the like: their views need not agree), and
//   the file grows to the view with fallocate, which never shrinks it (a
//   check of the length and a truncation could cut what another process
//   has just written past it).
#include "fw/osfile.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fw/osenv.h"

namespace fw {

namespace {

struct LockedRange {
    ULONGLONG position;
    ULONGLONG count;
};

struct PosixFile {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    bool fdWritable = false;
    std::vector<LockedRange> locks;
};

PosixFile* FromHandle(OsHandle handle)
{
    if (handle == kInvalidOsHandle || handle == 0) return nullptr;
    return reinterpret_cast<PosixFile*>(handle);
}

DWORD LastErrno() { return static_cast<DWORD>(errno); }

bool ParentIsDirectory(const CString& path)
{
    int slash = path.ReverseFind('/');
    if (slash < 0) return true;
    CString parent = slash == 0 ? CString("/") : path.Left(slash);
    struct stat st;
    return stat(parent, &st) == 0 && S_ISDIR(st.st_mode);
}

int OpenFlags(const OsOpenMode& mode)
{
    int flags = mode.inheritable ? 0 : O_CLOEXEC;
    if (mode.writeThrough) flags |= O_DSYNC;
    switch (mode.disposition) {
    case OsOpenMode::openExisting: break;
    case OsOpenMode::openAlways: flags |= O_CREAT; break;
    case OsOpenMode::createAlways: flags |= O_CREAT | O_TRUNC; break;
    }
    return flags;
}

bool RangeFits(ULONGLONG position, ULONGLONG count)
{
    const ULONGLONG kMax = static_cast<ULONGLONG>(INT64_MAX);
    return position <= kMax && count <= kMax - position;
}

DWORD SetLock(const PosixFile* f, short type, ULONGLONG position, ULONGLONG count)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(position);
    fl.l_len = static_cast<off_t>(count);
    if (fcntl(f->fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno == EAGAIN || errno == EACCES) return EAGAIN;
    return LastErrno();
}

}  // namespace

DWORD OsFileSystem::Open(const char* path, const OsOpenMode& mode, OsHandle* handle)
{
    *handle = kInvalidOsHandle;
    const CString native = NativePath(path);
    const int flags = OpenFlags(mode);
    PosixFile file;
    file.canRead = mode.read;
    file.canWrite = mode.write;
    if (mode.write || mode.read) {
        file.fd = open(native, flags | O_RDWR, 0666);
        file.fdWritable = file.fd >= 0;
    }
    if (file.fd < 0 && !mode.write && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
        file.fd = open(native, flags | O_RDONLY, 0666);
    } else if (file.fd < 0 && mode.write && !mode.read && (errno == EACCES || errno == EPERM)) {
        file.fd = open(native, flags | O_WRONLY, 0666);
        file.fdWritable = file.fd >= 0;
    }
    if (file.fd < 0) {
        DWORD err = LastErrno();
        if (err == ENOENT && !ParentIsDirectory(native)) err = ENOTDIR;
        return err;
    }
    // A descriptor open for writing is never a directory (open refuses it
    // with EISDIR); only a read-only one is asked.
    struct stat st;
    DWORD err = file.fdWritable ? 0 : fstat(file.fd, &st) != 0 ? LastErrno()
                                  : S_ISDIR(st.st_mode)        ? EISDIR
                                                               : 0;
    if (err) {
        close(file.fd);
        return err;
    }
    if (mode.sequentialScan) posix_fadvise(file.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (mode.randomAccess) posix_fadvise(file.fd, 0, 0, POSIX_FADV_RANDOM);
    *handle = reinterpret_cast<OsHandle>(new PosixFile(file));
    return 0;
}

DWORD OsFileSystem::Close(OsHandle handle)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    DWORD err = close(f->fd) == 0 ? 0 : LastErrno();
    delete f;
    return err;
}

DWORD OsFileSystem::Read(OsHandle handle, void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->canRead) return EACCES;
    char* p = static_cast<char*>(buffer);
    while (*done < count) {
        ssize_t n = read(f->fd, p + *done, count - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastErrno();
        if (n == 0) break;
        *done += static_cast<DWORD>(n);
    }
    return 0;
}

DWORD OsFileSystem::Write(OsHandle handle, const void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->canWrite) return EACCES;
    const char* p = static_cast<const char*>(buffer);
    while (*done < count) {
        ssize_t n = write(f->fd, p + *done, count - *done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastErrno();
        if (n == 0) return ENOSPC;
        *done += static_cast<DWORD>(n);
    }
    return 0;
}

DWORD OsFileSystem::ReadAt(OsHandle handle, ULONGLONG position, void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->canRead) return EACCES;
    if (!RangeFits(position, count)) return EINVAL;
    char* p = static_cast<char*>(buffer);
    while (*done < count) {
        ssize_t n = pread(f->fd, p + *done, count - *done, static_cast<off_t>(position + *done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastErrno();
        if (n == 0) break;
        *done += static_cast<DWORD>(n);
    }
    return 0;
}

DWORD OsFileSystem::WriteAt(OsHandle handle, ULONGLONG position, const void* buffer, DWORD count, DWORD* done)
{
    *done = 0;
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->canWrite) return EACCES;
    if (!RangeFits(position, count)) return EINVAL;
    const char* p = static_cast<const char*>(buffer);
    while (*done < count) {
        ssize_t n = pwrite(f->fd, p + *done, count - *done, static_cast<off_t>(position + *done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastErrno();
        if (n == 0) return ENOSPC;
        *done += static_cast<DWORD>(n);
    }
    return 0;
}

DWORD OsFileSystem::Seek(OsHandle handle, LONGLONG offset, OsSeekOrigin origin, ULONGLONG* position)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    int whence = origin == osSeekBegin ? SEEK_SET : origin == osSeekCurrent ? SEEK_CUR
                                                                            : SEEK_END;
    off_t result = lseek(f->fd, static_cast<off_t>(offset), whence);
    if (result < 0) return LastErrno();
    *position = static_cast<ULONGLONG>(result);
    return 0;
}

DWORD OsFileSystem::GetSize(OsHandle handle, ULONGLONG* size)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return LastErrno();
    *size = static_cast<ULONGLONG>(st.st_size);
    return 0;
}

DWORD OsFileSystem::GetIdentity(OsHandle handle, ULONGLONG identity[2])
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return LastErrno();
    identity[0] = static_cast<ULONGLONG>(st.st_dev);
    identity[1] = static_cast<ULONGLONG>(st.st_ino);
    return 0;
}

DWORD OsFileSystem::SetSize(OsHandle handle, ULONGLONG size)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->canWrite) return EACCES;
    if (size > static_cast<ULONGLONG>(INT64_MAX)) return EINVAL;
    while (ftruncate(f->fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) return LastErrno();
    }
    return 0;
}

DWORD OsFileSystem::Flush(OsHandle handle)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    return fsync(f->fd) == 0 ? 0 : LastErrno();
}

DWORD OsFileSystem::Lock(OsHandle handle, ULONGLONG position, ULONGLONG count)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (count == 0) return 0;
    if (!RangeFits(position, count)) return EINVAL;
    for (const LockedRange& r : f->locks) {
        if (position < r.position + r.count && r.position < position + count) return EAGAIN;
    }
    if (DWORD err = SetLock(f, f->fdWritable ? F_WRLCK : F_RDLCK, position, count)) return err;
    f->locks.push_back(LockedRange{position, count});
    return 0;
}

DWORD OsFileSystem::Unlock(OsHandle handle, ULONGLONG position, ULONGLONG count)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (count == 0) return 0;
    auto held = std::find_if(f->locks.begin(), f->locks.end(), [&](const LockedRange& r) {
        return r.position == position && r.count == count;
    });
    if (held == f->locks.end()) return ENOLCK;
    if (DWORD err = SetLock(f, F_UNLCK, position, count)) return err;
    f->locks.erase(held);
    return 0;
}

DWORD OsFileSystem::UnlockRanges(OsHandle handle, const ULONGLONG (*ranges)[2], DWORD count)
{
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    // One unlock of the span from the lowest start to the highest end
    // releases them all when each is a range the handle holds and it holds
    // nothing else inside the span.
    ULONGLONG low = ~0ull, high = 0;
    bool held = count >= 2;
    for (DWORD i = 0; i < count && held; ++i) {
        const ULONGLONG position = ranges[i][0], n = ranges[i][1];
        held = n > 0 && std::any_of(f->locks.begin(), f->locks.end(), [&](const LockedRange& r) {
                   return r.position == position && r.count == n;
               });
        low = std::min(low, position);
        high = std::max(high, position + n);
    }
    const auto inSpan = [&](const LockedRange& r) { return r.position < high && low < r.position + r.count; };
    if (!held || std::count_if(f->locks.begin(), f->locks.end(), inSpan) != static_cast<ptrdiff_t>(count)) {
        for (DWORD i = 0; i < count; ++i) {
            if (DWORD err = Unlock(handle, ranges[i][0], ranges[i][1])) return err;
        }
        return 0;
    }
    if (DWORD err = SetLock(f, F_UNLCK, low, high - low)) return err;
    f->locks.erase(std::remove_if(f->locks.begin(), f->locks.end(), inSpan), f->locks.end());
    return 0;
}

DWORD OsFileSystem::Remove(const char* path)
{
    return unlink(NativePath(path)) == 0 ? 0 : LastErrno();
}

DWORD OsFileSystem::Rename(const char* from, const char* to)
{
    const CString nativeFrom = NativePath(from);
    const CString nativeTo = NativePath(to);
    if (renameat2(AT_FDCWD, nativeFrom, AT_FDCWD, nativeTo, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return LastErrno();
    // File systems without RENAME_NOREPLACE.
    struct stat st;
    if (lstat(nativeTo, &st) == 0) return EEXIST;
    return rename(nativeFrom, nativeTo) == 0 ? 0 : LastErrno();
}

namespace {

bool IsNetworkFileSystem(int fd)
{
    struct statfs fs;
    if (fstatfs(fd, &fs) != 0) return true;  // unknown: not trusted
    static const unsigned long kNetwork[] = {
        0x6969,      // NFS
        0x517B,      // SMB
        0xFF534D42,  // CIFS
        0xFE534D42,  // SMB2
        0x65735546,  // FUSE
        0x73757245,  // Coda
        0x5346414F,  // AFS
        0x00C36400,  // Ceph
        0x01021997,  // 9P
        0x564C,      // NCP
        0x7461636F,  // OCFS2
        0x01161970,  // GFS2
    };
    const unsigned long type = static_cast<unsigned long>(fs.f_type) & 0xFFFFFFFFul;
    for (unsigned long t : kNetwork) {
        if (type == t) return true;
    }
    return false;
}

}  // namespace

DWORD OsFileSystem::MapShared(OsHandle handle, const char*, ULONGLONG offset, DWORD size, void** view)
{
    *view = nullptr;
    PosixFile* f = FromHandle(handle);
    if (!f) return EBADF;
    if (!f->fdWritable || !f->canWrite || size == 0 || offset % kMapAlignment != 0 || !RangeFits(offset, size)) {
        return EINVAL;
    }
    if (IsNetworkFileSystem(f->fd)) return EOPNOTSUPP;
    struct stat st;
    if (fstat(f->fd, &st) != 0) return LastErrno();
    const off_t end = static_cast<off_t>(offset + size);
    if (st.st_size < end && fallocate(f->fd, 0, static_cast<off_t>(offset), static_cast<off_t>(size)) != 0) {
        return errno == ENOSYS ? EOPNOTSUPP : LastErrno();
    }
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, f->fd, static_cast<off_t>(offset));
    if (p == MAP_FAILED) return LastErrno();
    *view = p;
    return 0;
}

DWORD OsFileSystem::Unmap(void* view, DWORD size)
{
    if (!view) return EINVAL;
    return munmap(view, size) == 0 ? 0 : LastErrno();
}

}  // namespace fw
