/*
 * Lists folders through the Windows find functions, which match the wildcard themselves, so
 * MatchWildcard plays no part here. Each successful FindFirstFileA already delivers the first
 * entry, hence the loops that test at the end, and its handle is closed with FindClose.
 */
#include "base/filehelpers.h"

#include <cstring>

namespace {

// FILETIME counts 100 ns since 1601-01-01 UTC.
LONGLONG FileTimeToUnix(const FILETIME& ft)
{
    ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // The subtracted seconds lie between 1601 and 1970: 116444736000000000 ticks give 11644473600
    // seconds and so the result 0.
    return static_cast<LONGLONG>(ticks / 10000000ULL) - 11644473600LL;
}

}  // namespace

BOOL ListDirectory(const CString& wildcard, std::vector<DirEntry>& entries)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(wildcard, &data);
    // A readable folder without a match is a success with no entries; other errors, such as a
    // missing folder, give FALSE.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        CString name = data.cFileName;
        if (name == "." || name == "..") continue;
        DirEntry entry;
        entry.name = name;
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.modified = FileTimeToUnix(data.ftLastWriteTime);
        entries.push_back(entry);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return TRUE;
}

BOOL IsFolderEmpty(const CString& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*", &data);
    if (find == INVALID_HANDLE_VALUE) return FALSE;
    BOOL empty = TRUE;
    do {
        // Windows lists "." and ".." in ordinary folders, so they must not count as content.
        if (std::strcmp(data.cFileName, ".") != 0 && std::strcmp(data.cFileName, "..") != 0) {
            empty = FALSE;
            break;
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return empty;
}
