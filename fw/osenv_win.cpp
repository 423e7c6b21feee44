/*
 * Implements the same helpers with the ANSI Win32 calls, which take the path unchanged. The
 * existence tests all rest on one attribute query, and sizes and times are joined from 32-bit
 * halves.
 */
#include "fw/osenv.h"

namespace fw {

CString NativePath(const char* path) { return CString(path); }

CString GetCurrentDir()
{
    // With no buffer the call returns the size including the terminator, and on success the second
    // call returns the length without it: 7, then 6 for "C:\tmp".
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return CString();
    CString dir;
    DWORD got = GetCurrentDirectoryA(needed, dir.GetBuffer(static_cast<int>(needed)));
    // A result of needed or more means the directory changed to a longer one between the calls;
    // nothing was stored, so the string becomes empty.
    dir.ReleaseBuffer(got < needed ? static_cast<int>(got) : 0);
    return dir;
}

BOOL SetCurrentDir(const char* path) { return SetCurrentDirectoryA(path); }

BOOL CreateDir(const char* path) { return CreateDirectoryA(path, nullptr); }

BOOL RemoveDir(const char* path) { return RemoveDirectoryA(path); }

namespace {

DWORD Attributes(const char* path) { return GetFileAttributesA(path); }

}  // namespace

BOOL PathExists(const char* path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

BOOL FileExists(const char* path)
{
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL DirExists(const char* path)
{
    DWORD a = Attributes(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
    // test a missing path would pass as a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL GetFileInfo(const char* path, OsFileInfo* info)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return FALSE;
    info->size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    ULONGLONG ticks = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    // FILETIME counts 100 ns since 1601-01-01.
    const ULONGLONG kTicksTo1970 = 116444736000000000ULL;
    // The cast comes before the division so that times before 1970 stay negative. A difference of
    // 20000000 ticks gives 2 seconds.
    info->modified = static_cast<LONGLONG>(ticks - kTicksTo1970) / 10000000;
    info->directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info->readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return TRUE;
}

DWORD GetLastOsError() { return GetLastError(); }

CString GetOsErrorText(DWORD error)
{
    char* text = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    CString result;
    if (n && text) result.SetString(text, static_cast<int>(n));
    if (text) LocalFree(text);
    // System messages end with a line break, which is removed before the test for an empty text.
    result.TrimRight();
    if (result.IsEmpty()) result.Format("error %lu", static_cast<unsigned long>(error));
    return result;
}

}  // namespace fw
