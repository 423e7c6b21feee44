#pragma once
// The OS environment the base library needs: paths, the current directory,
// directories, file existence and OS error texts. osenv_win.cpp calls Win32
// (ANSI functions, so paths are Windows-1252); osenv_posix.cpp calls POSIX.
//
// Functions returning BOOL leave the reason of a failure in
// GetLastOsError() (GetLastError / errno) until the next OS call.

#include "fw/cstring.h"
#include "fw/platform.h"

namespace fw {

// The path the OS is given for a path the program built. Natively every
// backslash becomes a slash ("/tmp/x\daten\a.vdt" -> "/tmp/x/daten/a.vdt");
// the win build returns the path unchanged.
CString NativePath(const char* path);

// Without a trailing separator, as GetCurrentDirectoryA gives it.
CString GetCurrentDir();
BOOL SetCurrentDir(const char* path);
// One level; fails if the parent is missing or the directory exists.
BOOL CreateDir(const char* path);
// Fails unless the directory is empty.
BOOL RemoveDir(const char* path);

BOOL PathExists(const char* path);  // file or directory
BOOL FileExists(const char* path);  // not a directory
BOOL DirExists(const char* path);

struct OsFileInfo {
    ULONGLONG size = 0;
    LONGLONG modified = 0;  // seconds since 1970-01-01 UTC
    bool directory = false;
    bool readOnly = false;
};
BOOL GetFileInfo(const char* path, OsFileInfo* info);

DWORD GetLastOsError();
// The OS's text for an error code, without a trailing line break; never
// empty (unknown codes give "error <n>").
CString GetOsErrorText(DWORD error);

}  // namespace fw
