/*
 * Implements CFile as a thin layer over fw::OsFileSystem that records failures instead of throwing
 * them. Open turns the flags into an OS mode and keeps both the handle and the file system that
 * issued it; later operations reach that file system through Fs(), so they must check IsOpen
 * first. Record translates an OS code into a cause, and its bool often serves directly as the
 * operation's result.
 */
#include "fw/file.h"

#include <algorithm>
#include <cstring>

#include "fw/osenv.h"

namespace {

const char* CauseName(int cause)
{
    // Indexed by CFileException's causes.
    static const char* const kNames[] = {
        "no error",
        "unspecified error",
        "file not found",
        "bad path",
        "too many open files",
        "access denied",
        "invalid file",
        "cannot remove current directory",
        "directory full",
        "bad seek",
        "hardware I/O error",
        "sharing violation",
        "lock violation",
        "disk full",
        "end of file",
    };
    // Valid causes run from 0 to 14 (endOfFile), so a new cause needs its name at the same index.
    // Other values read as "unspecified error".
    if (cause < 0 || cause >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return kNames[1];
    return kNames[cause];
}

// Splits the flags into independent groups: the low two bits give the access, mask 0x70 the
// sharing, the rest single options. For example 0x1022 (modeCreate, shareDenyWrite, modeReadWrite)
// gives 2 for access, 0x20 for sharing, and createAlways.
fw::OsOpenMode ModeFromFlags(UINT flags)
{
    fw::OsOpenMode mode;
    switch (flags & 3) {
    case CFile::modeWrite:
        mode.read = false;
        mode.write = true;
        break;
    case CFile::modeReadWrite:
        mode.read = true;
        mode.write = true;
        break;
    default:
        mode.read = true;
        mode.write = false;
        break;
    }
    switch (flags & 0x70) {
    case CFile::shareDenyWrite: mode.share = fw::OsOpenMode::shareDenyWrite; break;
    case CFile::shareDenyRead: mode.share = fw::OsOpenMode::shareDenyRead; break;
    case CFile::shareDenyNone: mode.share = fw::OsOpenMode::shareDenyNone; break;
    // shareCompat (0) and undefined values end up here, as the strictest sharing.
    default: mode.share = fw::OsOpenMode::shareExclusive; break;
    }
    // modeNoTruncate counts only together with modeCreate; without modeCreate the file must
    // already exist.
    if (flags & CFile::modeCreate) {
        mode.disposition = (flags & CFile::modeNoTruncate) ? fw::OsOpenMode::openAlways
                                                           : fw::OsOpenMode::createAlways;
    } else {
        mode.disposition = fw::OsOpenMode::openExisting;
    }
    mode.inheritable = (flags & CFile::modeNoInherit) == 0;
    mode.writeThrough = (flags & CFile::osWriteThrough) != 0;
    mode.randomAccess = (flags & CFile::osRandomAccess) != 0;
    mode.sequentialScan = (flags & CFile::osSequentialScan) != 0;
    return mode;
}

void FillException(CFileException* error, DWORD err, const char* fileName)
{
    // Callers may pass null when they don't want details.
    if (!error) return;
    error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(err));
    error->m_lOsError = static_cast<LONG>(err);
    error->m_strFileName = fileName;
}

// Index of the first character after the last separator, 0 when there is none. "C:\dir\a.txt"
// gives 7; a drive colon counts too, so "C:a.txt" gives 2.
int NameStart(const CString& path)
{
    int i = path.GetLength();
    while (i > 0 && path[i - 1] != '\\' && path[i - 1] != '/' && path[i - 1] != ':') --i;
    return i;
}

}  // namespace

CString CFileException::GetErrorMessage() const
{
    // Both 0 and the constructor's default of -1 mean there is no OS text to fetch.
    CString text = m_lOsError > 0 ? fw::GetOsErrorText(static_cast<DWORD>(m_lOsError))
                                  : CString(CauseName(m_cause));
    if (!m_strFileName.IsEmpty()) text += " \"" + m_strFileName + "\"";
    return text;
}

BOOL CFileException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const
{
    if (helpContext) *helpContext = 0;
    if (!buffer || maxChars == 0) return FALSE;
    CString text = GetErrorMessage();
    // Leaves room for the terminator: with maxChars 10 at most 9 characters are copied and the
    // rest is cut.
    size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(maxChars - 1));
    std::memcpy(buffer, text.GetString(), n);
    buffer[n] = '\0';
    return TRUE;
}

CFile::~CFile()
{
    // Derived parts are already gone here, so an override of Close cannot run; a derived class
    // with work to do on closing needs its own destructor.
    if (IsOpen()) CFile::Close();
}

// Const, with mutable results, so that queries such as GetLength can record too.
bool CFile::Record(DWORD err, int fallbackCause) const
{
    m_lastOsError = err;
    if (err == 0) {
        m_lastCause = CFileException::none;
        return true;
    }
    int cause = CFileException::OsErrorToException(static_cast<LONG>(err));
    // The fallback replaces only the generic cause: a failed Seek with an unmapped code becomes
    // badSeek, while access denied stays accessDenied.
    m_lastCause = cause == CFileException::genericException ? fallbackCause : cause;
    return false;
}

bool CFile::RecordNotOpen() const { return Record(fw::kOsErrInvalidHandle, CFileException::invalidFile); }

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    if (IsOpen()) Close();
    // Looked up once for each Open; replacing the current file system later does not affect files
    // already open.
    fw::OsFileSystem& fs = fw::CurrentOsFileSystem();
    fw::OsHandle handle = hFileNull;
    DWORD err = fs.Open(fileName ? fileName : "", ModeFromFlags(openFlags), &handle);
    // On failure no member has been set, so the object stays closed.
    if (!Record(err)) {
        FillException(error, err, fileName);
        return FALSE;
    }
    m_hFile = handle;
    m_fs = &fs;
    m_strFileName = fileName;
    m_openFlags = openFlags;
    return TRUE;
}

BOOL CFile::Close()
{
    // Closing a closed file succeeds.
    if (!IsOpen()) return Record(0);
    DWORD err = Fs().Close(m_hFile);
    // The state is cleared whatever the OS answered, so a failed close is not tried again by the
    // destructor.
    m_hFile = hFileNull;
    m_fs = nullptr;
    m_strFileName.Empty();
    m_openFlags = 0;
    return Record(err);
}

void CFile::Abort()
{
    // The qualified call bypasses overrides of Close, and Record(0) then wipes any error it left.
    if (IsOpen()) CFile::Close();
    Record(0);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen()) {
        RecordNotOpen();
        return 0;
    }
    if (count == 0) {
        Record(0);
        return 0;
    }
    DWORD done = 0;
    // The bytes obtained are returned even if the call failed, so the recorded error, not the
    // count, tells a failure from the end of the file.
    Record(Fs().Read(m_hFile, buffer, count, &done));
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen()) return RecordNotOpen();
    if (count == 0) return Record(0);
    DWORD done = 0;
    DWORD err = Fs().Write(m_hFile, buffer, count, &done);
    // If 60 of 100 bytes were written and the OS gave no error, disk full is recorded; an error
    // the OS did give is kept.
    if (err == 0 && done != count) return Record(fw::kOsErrDiskFull, CFileException::diskFull);
    return Record(err);
}

UINT CFile::ReadAt(ULONGLONG position, void* buffer, UINT count)
{
    if (!IsOpen()) {
        RecordNotOpen();
        return 0;
    }
    DWORD done = 0;
    Record(count == 0 ? 0 : Fs().ReadAt(m_hFile, position, buffer, count, &done));
    return done;
}

BOOL CFile::WriteAt(ULONGLONG position, const void* buffer, UINT count)
{
    if (!IsOpen()) return RecordNotOpen();
    if (count == 0) return Record(0);
    DWORD done = 0;
    DWORD err = Fs().WriteAt(m_hFile, position, buffer, count, &done);
    if (err == 0 && done != count) return Record(fw::kOsErrDiskFull, CFileException::diskFull);
    return Record(err);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen()) {
        RecordNotOpen();
        return seekFailed;
    }
    // from is unsigned, so this one test rejects whatever is not begin, current or end before the
    // cast.
    if (from > end) {
        Record(fw::kOsErrInvalidArgument, CFileException::badSeek);
        return seekFailed;
    }
    ULONGLONG position = 0;
    if (!Record(Fs().Seek(m_hFile, offset, static_cast<fw::OsSeekOrigin>(from), &position),
                CFileException::badSeek)) {
        return seekFailed;
    }
    return position;
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen()) {
        RecordNotOpen();
        return seekFailed;
    }
    ULONGLONG position = 0;
    // Moving by zero from the current position reports it without changing it.
    if (!Record(Fs().Seek(m_hFile, 0, fw::osSeekCurrent, &position), CFileException::badSeek)) {
        return seekFailed;
    }
    return position;
}

ULONGLONG CFile::GetLength() const
{
    if (!IsOpen()) {
        RecordNotOpen();
        return 0;
    }
    ULONGLONG size = 0;
    // An empty file also gives 0; only the recorded error distinguishes the two.
    if (!Record(Fs().GetSize(m_hFile, &size))) return 0;
    return size;
}

BOOL CFile::SetLength(ULONGLONG newLength)
{
    if (!IsOpen()) return RecordNotOpen();
    if (!Record(Fs().SetSize(m_hFile, newLength))) return FALSE;
    // If this seek fails, FALSE is returned although the size has already changed.
    return Seek(static_cast<LONGLONG>(newLength), begin) != seekFailed;
}

BOOL CFile::GetIdentity(ULONGLONG identity[2]) const
{
    identity[0] = identity[1] = 0;
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().GetIdentity(m_hFile, identity));
}

void* CFile::MapShared(UINT size, ULONGLONG offset)
{
    if (!IsOpen()) {
        RecordNotOpen();
        return nullptr;
    }
    void* view = nullptr;
    return Record(Fs().MapShared(m_hFile, m_strFileName, offset, size, &view)) ? view : nullptr;
}

BOOL CFile::Unmap(void* view, UINT size)
{
    // Close drops the file system pointer, so a view can be released through this object only
    // while the file is open.
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().Unmap(view, size));
}

BOOL CFile::Flush()
{
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().Flush(m_hFile));
}

BOOL CFile::LockRange(ULONGLONG position, ULONGLONG count)
{
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().Lock(m_hFile, position, count), CFileException::lockViolation);
}

BOOL CFile::UnlockRange(ULONGLONG position, ULONGLONG count)
{
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().Unlock(m_hFile, position, count), CFileException::lockViolation);
}

BOOL CFile::UnlockRanges(const ULONGLONG (*ranges)[2], UINT count)
{
    if (!IsOpen()) return RecordNotOpen();
    return Record(Fs().UnlockRanges(m_hFile, ranges, count), CFileException::lockViolation);
}

CString CFile::GetFileName() const { return m_strFileName.Mid(NameStart(m_strFileName)); }

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot in first place starts the name rather than an extension: ".profile" stays whole,
    // "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

BOOL CFile::Remove(const char* fileName, CFileException* error)
{
    DWORD err = fw::CurrentOsFileSystem().Remove(fileName ? fileName : "");
    // Being static, this records nothing in a CFile; error is filled on success too, with cause
    // none.
    FillException(error, err, fileName);
    return err == 0;
}

BOOL CFile::Rename(const char* oldName, const char* newName, CFileException* error)
{
    DWORD err = fw::CurrentOsFileSystem().Rename(oldName ? oldName : "", newName ? newName : "");
    // The old name is reported even when the new one caused the failure.
    FillException(error, err, oldName);
    return err == 0;
}

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status)
{
    fw::OsFileInfo info;
    if (!fileName || !fw::GetFileInfo(fileName, &info)) return FALSE;
    status.m_size = info.size;
    status.m_mtime = info.modified;
    // Only the directory and read-only bits are ever reported.
    status.m_attribute = static_cast<BYTE>((info.directory ? directory : 0) | (info.readOnly ? readOnly : 0));
    size_t n = std::min(std::strlen(fileName), sizeof status.m_szFullName - 1);
    std::memcpy(status.m_szFullName, fileName, n);
    status.m_szFullName[n] = '\0';
    return TRUE;
}
