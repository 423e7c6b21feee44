/*
 * Implements the path, directory and error-text helpers with POSIX calls. Path arguments pass
 * through NativePath on their way into a system call, and the existence and info queries share one
 * stat wrapper. GetLastOsError reads errno, so call it before anything else can overwrite the
 * value.
 */
#include "fw/osenv.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace fw {

CString NativePath(const char* path)
{
    CString native(path);
    native.Replace('\\', '/');
    return native;
}

CString GetCurrentDir()
{
    std::string buffer(256, '\0');
    // getcwd fails with ERANGE while the buffer is too short, so the size doubles (256, 512, 1024)
    // until the path and its terminator fit.
    while (!getcwd(&buffer[0], buffer.size())) {
        if (errno != ERANGE) return CString();
        buffer.resize(buffer.size() * 2);
    }
    return CString(buffer.c_str());
}

BOOL SetCurrentDir(const char* path) { return chdir(NativePath(path)) == 0; }

BOOL CreateDir(const char* path) { return mkdir(NativePath(path), 0777) == 0; }

BOOL RemoveDir(const char* path) { return rmdir(NativePath(path)) == 0; }

namespace {

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool StatPath(const char* path, struct stat* st) { return stat(NativePath(path), st) == 0; }

}  // namespace

BOOL PathExists(const char* path)
{
    struct stat st;
    return StatPath(path, &st);
}

BOOL FileExists(const char* path)
{
    struct stat st;
    return StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

BOOL DirExists(const char* path)
{
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

BOOL GetFileInfo(const char* path, OsFileInfo* info)
{
    struct stat st;
    if (!StatPath(path, &st)) return FALSE;
    info->size = static_cast<ULONGLONG>(st.st_size);
    info->modified = static_cast<LONGLONG>(st.st_mtime);
    info->directory = S_ISDIR(st.st_mode);
    // Looks at mode bits only: 0444 is read-only, 0644 is not, whoever the caller is.
    info->readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return TRUE;
}

DWORD GetLastOsError() { return static_cast<DWORD>(errno); }

CString GetOsErrorText(DWORD error)
{
    char buffer[256] = "";
    // GNU strerror_r returns the text, which may or may not be in buffer.
    const char* text = strerror_r(static_cast<int>(error), buffer, sizeof buffer);
    CString result(text);
    if (result.IsEmpty()) result.Format("error %lu", static_cast<unsigned long>(error));
    return result;
}

}  // namespace fw
