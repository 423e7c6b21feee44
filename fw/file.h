#pragma once
// CFile and CFileException with MFC's names and semantics, without
// exceptions: every operation returns success (or a count / position) and
// records its outcome, read back with GetLastOsError() and GetLastCause()
// (0 / CFileException::none after a call that succeeded).
//
// Differences from MFC:
// - Open never throws; the optional CFileException receives the cause, the
//   OS error and the file name. Opening an open CFile closes it first.
// - Write returns FALSE when not all bytes were written (cause diskFull for
//   a short write the OS did not explain).
// - Seek and GetPosition return CFile::seekFailed on failure.
// - SetLength leaves the position at the new length, as MFC's does.
// - GetFilePath returns the path as given to Open (MFC makes it absolute);
//   GetFileTitle is the file name without its extension.
// - Files are inheritable unless modeNoInherit is given (as in MFC), which
//   matters only to child processes started with handle inheritance.
// The OS calls go through fw::OsFileSystem (fw/osfile.h), which tests can
// replace; lock and share-mode semantics are described there.

#include "fw/cstring.h"
#include "fw/osfile.h"
#include "fw/platform.h"

class CFileException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        generic = genericException,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    // The cause for an OS error code (Win32 error / errno); 0 gives none.
    static int OsErrorToException(LONG osError);

    // The OS's text for m_lOsError, or the cause's name when there is none,
    // followed by the file name in quotes when known.
    CString GetErrorMessage() const;
    BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

struct CFileStatus {
    ULONGLONG m_size = 0;
    LONGLONG m_mtime = 0;              // seconds since 1970-01-01 UTC
    BYTE m_attribute = 0;              // CFile::Attribute bits
    char m_szFullName[MAX_PATH] = "";  // the path as given, truncated to fit
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,  // same as shareExclusive
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,    // CStdioFile only
        typeBinary = 0x08000,  // CStdioFile only
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT {
        begin = 0,
        current = 1,
        end = 2
    };

    static constexpr fw::OsHandle hFileNull = fw::kInvalidOsHandle;
    static constexpr ULONGLONG seekFailed = ~0ULL;

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // Closes and reports whether the OS accepted it; the CFile is closed
    // either way.
    virtual BOOL Close();
    // Closes and ignores errors.
    virtual void Abort();

    // Bytes read; fewer than count at the end of the file or on an error.
    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    // Read and Write at a position, in one OS call, without a Seek; the
    // file position afterwards is unspecified.
    UINT ReadAt(ULONGLONG position, void* buffer, UINT count);
    BOOL WriteAt(ULONGLONG position, const void* buffer, UINT count);
    // New position, or seekFailed. from is begin, current or end.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    BOOL SeekToBegin() { return Seek(0, begin) != seekFailed; }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    // 0 on error (see GetLastOsError).
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG newLength);
    // The file's identity (fw::OsFileSystem::GetIdentity).
    BOOL GetIdentity(ULONGLONG identity[2]) const;
    // A view of size bytes from offset (a multiple of fw::kMapAlignment)
    // shared with every process that maps the file
    // (fw::OsFileSystem::MapShared); nullptr when refused. Unmap before
    // Close.
    void* MapShared(UINT size, ULONGLONG offset = 0);
    BOOL Unmap(void* view, UINT size);
    // Writes OS buffers to the disk.
    virtual BOOL Flush();

    virtual BOOL LockRange(ULONGLONG position, ULONGLONG count);
    virtual BOOL UnlockRange(ULONGLONG position, ULONGLONG count);
    // UnlockRange of each of count ranges ({position, count}), natively in
    // one call where it can be (fw::OsFileSystem::UnlockRanges).
    BOOL UnlockRanges(const ULONGLONG (*ranges)[2], UINT count);

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    UINT GetOpenFlags() const { return m_openFlags; }
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    DWORD GetLastOsError() const { return m_lastOsError; }
    int GetLastCause() const { return m_lastCause; }

    static BOOL Remove(const char* fileName, CFileException* error = nullptr);
    // Fails when newName exists.
    static BOOL Rename(const char* oldName, const char* newName, CFileException* error = nullptr);
    // FALSE when the path does not exist.
    static BOOL GetStatus(const char* fileName, CFileStatus& status);

    fw::OsHandle m_hFile = hFileNull;

protected:
    // The file system this file was opened with; valid while open.
    fw::OsFileSystem& Fs() const { return *m_fs; }
    // Records err (0: success). A failure whose OS code maps to no specific
    // cause gets fallbackCause.
    bool Record(DWORD err, int fallbackCause = CFileException::genericException) const;
    bool RecordNotOpen() const;

private:
    fw::OsFileSystem* m_fs = nullptr;
    CString m_strFileName;
    UINT m_openFlags = 0;
    mutable DWORD m_lastOsError = 0;
    mutable int m_lastCause = CFileException::none;
};
