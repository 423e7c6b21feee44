#pragma once
// File helpers over the program's paths (backslashes in both builds):
// existence, quiet deletion, folder listings and unique file names.

#include <functional>
#include <map>
#include <vector>

#include "base/timestamp.h"
#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// TRUE when the path's status can be read (a folder counts too).
BOOL FileExists(const CString& path);
// Deletes a file; FALSE, without a message, when that fails.
BOOL DeleteFileQuiet(const CString& path);

// One entry of a folder listing.
struct DirEntry {
    CString name;  // without the folder
    bool directory = false;
    ULONGLONG size = 0;
    LONGLONG modified = 0;  // seconds since 1970 (UTC)
};
// Entries of the folder of wildcard ("C:\x\*.jpg") whose names match its
// last part, in the order the platform lists them ("." and ".." left out).
// FALSE when the folder cannot be read.
BOOL ListDirectory(const CString& wildcard, std::vector<DirEntry>& entries);
// TRUE when the folder can be read and holds no file or folder; stops at the
// first entry it meets.
BOOL IsFolderEmpty(const CString& folder);
// Windows wildcard match ignoring case: "*" any run, "?" one character;
// "*.*" matches every name, also one without a dot.
bool MatchWildcard(const char* pattern, const char* name);

// Appends the names of the matching files (not folders). Returns 1.
int ListFiles(const CString& wildcard, CStringArray& names);

struct CFileListInfo {
    DWORD size = 0;       // low 32 bits of the size
    CTimeStamp modified;  // last write, local time
};
// Empties files, then enters every matching file (not folders) by name
// (case-sensitive keys). Returns 1.
int ListFilesWithInfo(const CString& wildcard, std::map<CString, CFileListInfo>& files);

// A name not yet taken in folder (files and folders, compared ignoring
// case): the name itself, else base2.ext, base3.ext, ... up to base99998.ext
// ("tmp" as extension when the name has none, or starts or ends with its
// only dot). Empty when every candidate is taken.
CString MakeUniqueFileName(const CString& folder, const CString& name);
// The candidates of MakeUniqueFileName in turn, the first one for which
// taken is false; empty when all are taken.
CString PickFreeFileName(const CString& name, const std::function<bool(const CString&)>& taken);
// Folder part + MakeUniqueFileName; a path without folder part or name
// comes back unchanged; empty when no free name is left.
CString MakeUniquePath(const CString& path);
