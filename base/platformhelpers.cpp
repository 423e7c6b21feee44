/*
 * Holds the portable rules behind the platform calls: version codes, registry key paths, file
 * dialog filters and the decision on what the shell may open. That decision tests web prefixes
 * first, then compares the path, with slashes turned to backslashes, with three program folders
 * and a list of registered paths. The list is shared state behind a mutex; a path outside those
 * folders must be registered before it is opened.
 */
#include "base/platformhelpers.h"

#include <mutex>
#include <vector>

#include "base/folders.h"
#include "base/tokenizer.h"

int WindowsVersionCode(DWORD major, DWORD minor)
{
    if (major < 5 || (major == 5 && minor == 0)) return 4;
    if (major == 5) return 5;
    if (major == 6) {
        if (minor == 0) return 6;
        if (minor == 1) return 7;
        return 8;
    }
    return 10;
}

BOOL ParseRegistryKeyPath(const CString& path, RegistryKeyPath* out)
{
    CTokenizer parts(path, "/");
    if (parts.m_nCount < 2) return FALSE;
    out->currentUser = parts.GetItem(0).CompareNoCase("HKEY_CURRENT_USER") == 0;
    out->keys.RemoveAll();
    for (int i = 1; i < parts.m_nCount; ++i) {
        CString part = parts.GetItem(i);
        // Doubled or trailing slashes would otherwise give empty key names.
        if (!part.IsEmpty()) out->keys.Add(part);
    }
    return TRUE;
}

namespace {

// Guards g_openPaths.
std::mutex g_openMutex;
std::vector<CString> g_openPaths;

bool HasControlChars(const CString& text)
{
    for (const char* p = text; *p; ++p) {
        // Without the cast, bytes from 128 up could be negative and count as control characters.
        if (static_cast<unsigned char>(*p) < 32 || *p == 127) return true;
    }
    return false;
}

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    int length = static_cast<int>(std::string(prefix).size());
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

CString NormalizeSlashes(const CString& path)
{
    CString result = path;
    result.Replace('/', '\\');
    return result;
}

bool HasDotParts(const CString& path)
{
    CTokenizer parts(path, "\\");
    for (int i = 0; i < parts.m_nCount; ++i) {
        CString part = parts.GetItem(i);
        // Windows ignores blanks at the end of a path part, so ".. " must count as "..".
        part.TrimRight(' ');
        if (part == "." || part == "..") return true;
    }
    return false;
}

bool IsAbsolute(const CString& path)
{
#ifdef _WIN32
    // The length test comes first, so the indexes stay inside the text.
    return path.GetLength() >= 3 && path[1] == ':' && path[2] == '\\' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
#else
    return path.GetLength() >= 1 && (path[0] == '\\' || (path.GetLength() >= 3 && path[1] == ':' && path[2] == '\\'));
#endif
}

bool IsBelow(const CString& path, const CString& folder)
{
    CString root = NormalizeSlashes(folder);
    if (root.IsEmpty()) return false;
    // The closing backslash keeps "C:\tmp" from matching "C:\tmpx\a.txt".
    if (root[root.GetLength() - 1] != '\\') root += "\\";
    // The folder itself, with or without its trailing backslash, or below.
    return StartsWithNoCase(path, root) || (path + "\\").CompareNoCase(root) == 0;
}

}  // namespace

BOOL IsShellOpenAllowed(const CString& target)
{
    if (target.IsEmpty() || HasControlChars(target)) return FALSE;
    if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://") ||
        StartsWithNoCase(target, "mailto:")) {
        return target.GetLength() > 7;
    }
    CString path = NormalizeSlashes(target);
    // Two leading backslashes are tested apart because the non-Windows IsAbsolute accepts a
    // leading backslash.
    if (StartsWithNoCase(path, "\\\\") || !IsAbsolute(path) || HasDotParts(path)) return FALSE;
    if (IsBelow(path, GetTmpPath("")) || IsBelow(path, GetDataPath("")) || IsBelow(path, GetBackupPath(""))) {
        return TRUE;
    }
    std::lock_guard<std::mutex> lock(g_openMutex);
    for (const CString& allowed : g_openPaths) {
        // Registered paths are stored as given, so slashes are evened out here.
        if (NormalizeSlashes(allowed).CompareNoCase(path) == 0) return TRUE;
    }
    return FALSE;
}

void RegisterShellOpenPath(const CString& path)
{
    std::lock_guard<std::mutex> lock(g_openMutex);
    g_openPaths.push_back(path);
}

void ClearShellOpenPathsForTest()
{
    std::lock_guard<std::mutex> lock(g_openMutex);
    g_openPaths.clear();
}

std::string MakeDialogFilter(const CString& filter)
{
    // A std::string, because the result holds NULs in the middle.
    std::string result(filter.GetString());
    for (char& c : result) {
        if (c == '|') c = '\0';
    }
    // Two NULs end the list whether or not the text ended in "||".
    result.push_back('\0');
    result.push_back('\0');
    return result;
}

CString StripDots(const CString& extension)
{
    CString result = extension;
    result.Remove('.');
    return result;
}
