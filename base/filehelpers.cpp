/*
 * Finds, lists and deletes files and picks names that are still free. The listing functions filter
 * what the platform's ListDirectory returns. MakeUniquePath splits a path and hands the parts to
 * MakeUniqueFileName, which lists the folder once and lets PickFreeFileName try candidates against
 * that list. No file is created, so a picked name is not reserved.
 */
#include "base/filehelpers.h"

#include <unordered_set>
#include <vector>

#include "base/folders.h"
#include "fw/casemap.h"
#include "fw/file.h"

BOOL FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

BOOL DeleteFileQuiet(const CString& path) { return CFile::Remove(path); }

bool MatchWildcard(const char* pattern, const char* name)
{
    // The loop below would demand a dot, but "*.*" must match "readme" too.
    if (std::string(pattern) == "*.*") return true;
    // Iterative match with one backtrack point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    // On a mismatch the last "*" takes one more character and the rest of the pattern starts
    // again. With "*.jpg" and "a.b.jpg" the first dot matches, "b" fails against "j", and the
    // retries from "b" and then from the second dot lead to the match. Earlier stars need no
    // retry, as their parts already matched as far left as possible.
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   Cp1252ToLower(static_cast<unsigned char>(*pattern)) == Cp1252ToLower(static_cast<unsigned char>(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

int ListFiles(const CString& wildcard, CStringArray& names)
{
    std::vector<DirEntry> entries;
    ListDirectory(wildcard, entries);
    for (const DirEntry& e : entries) {
        if (!e.directory) names.Add(e.name);
    }
    return 1;
}

int ListFilesWithInfo(const CString& wildcard, std::map<CString, CFileListInfo>& files)
{
    files.clear();
    std::vector<DirEntry> entries;
    ListDirectory(wildcard, entries);
    for (const DirEntry& e : entries) {
        if (e.directory) continue;
        CFileListInfo info;
        // A file of 4 GiB plus 5 bytes is entered with size 5.
        info.size = static_cast<DWORD>(e.size & 0xFFFFFFFF);
        info.modified.SetTime(e.modified);
        files[e.name] = info;
    }
    return 1;
}

namespace {

CString LowerKey(const CString& name)
{
    CString key = name;
    key.MakeLower();
    return key;
}

}  // namespace

CString PickFreeFileName(const CString& name, const std::function<bool(const CString&)>& taken)
{
    CString base = name;
    CString extension = "tmp";
    int dot = name.ReverseFind('.');
    // A dot at either end separates nothing: "readme" is tried as "readme.tmp" and ".x" as
    // ".x.tmp", while "a.b.jpg" splits into "a.b" and "jpg".
    if (dot > 0 && dot < name.GetLength() - 1) {
        base = name.Left(dot);
        extension = name.Mid(dot + 1);
    }
    CString candidate = base + "." + extension;
    if (!taken(candidate)) return candidate;
    // Numbering starts at 2, so "a.jpg" is followed by "a2.jpg" and "a3.jpg".
    for (int n = 2; n < 99999; ++n) {
        candidate.Format("%s%d.%s", base.GetString(), n, extension.GetString());
        if (!taken(candidate)) return candidate;
    }
    return CString();
}

CString MakeUniqueFileName(const CString& folder, const CString& name)
{
    std::vector<DirEntry> entries;
    ListDirectory(AddTrailingBackslash(folder) + "*.*", entries);
    std::unordered_set<CString> present;
    for (const DirEntry& e : entries) present.insert(LowerKey(e.name));
    return PickFreeFileName(name, [&present](const CString& candidate) { return present.count(LowerKey(candidate)) > 0; });
}

CString MakeUniquePath(const CString& path)
{
    CString folder = GetDirectoryFromPath(path);
    CString name = GetFileNameFromPath(path);
    // Both helpers return the whole path when it has no separator or ends in one, which is how a
    // missing part shows here.
    if (folder == path || name == path || name.IsEmpty()) return path;
    CString unique = MakeUniqueFileName(folder, name);
    return unique.IsEmpty() ? CString() : folder + unique;
}
