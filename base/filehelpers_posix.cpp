/*
 * Reads folders with opendir and readdir after mapping the program's backslash paths to native
 * ones. The system does no wildcard matching here, so ListDirectory passes each name through
 * MatchWildcard and takes size, time and kind from stat. Both functions close the directory on
 * every path after a successful open.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/osenv.h"

BOOL ListDirectory(const CString& wildcard, std::vector<DirEntry>& entries)
{
    CString folder = GetDirectoryFromPath(wildcard);
    CString pattern = GetFileNameFromPath(wildcard);
    // An unchanged result means there is no folder part, as in "*.jpg", so the current directory
    // is listed.
    if (folder == wildcard) folder = ".\\";
    CString native = fw::NativePath(folder);
    DIR* dir = opendir(native);
    if (!dir) return FALSE;
    while (struct dirent* d = readdir(dir)) {
        CString name = d->d_name;
        if (name == "." || name == ".." || !MatchWildcard(pattern, name)) continue;
        struct stat st {};
        // An entry whose status cannot be read, such as a link to a missing file, is left out.
        if (stat(native + "/" + name, &st) != 0) continue;
        DirEntry entry;
        entry.name = name;
        entry.directory = S_ISDIR(st.st_mode);
        entry.size = static_cast<ULONGLONG>(st.st_size);
        entry.modified = static_cast<LONGLONG>(st.st_mtime);
        entries.push_back(entry);
    }
    closedir(dir);
    return TRUE;
}

BOOL IsFolderEmpty(const CString& folder)
{
    DIR* dir = opendir(fw::NativePath(folder));
    // An unreadable folder counts as not empty.
    if (!dir) return FALSE;
    BOOL empty = TRUE;
    while (struct dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) {
            empty = FALSE;
            break;
        }
    }
    closedir(dir);
    return empty;
}
