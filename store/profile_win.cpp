#include "store/profile.h"

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "store/profileform.h"

// Reads come from the file's text kept in memory while the file keeps its
// size and time: the system's read opens, reads and closes the file each
// time (a quarter of a millisecond under Wine, and the program reads some
// 25 settings before its first page), a look at the file's size and time
// costs a twentieth of that. The kept text is read as the system reads it
// (profileform.h; the profile tests check both against each other). A file
// is trusted only once its time lies further back than its file system's
// time steps, so that any later write gives it a time of its own: times with
// a fraction of a second come from a file system that keeps fine ones (steps
// of some 16 ms at most), whole seconds may be steps of two (FAT). Text the
// kept form does not read as the system does (a NUL byte, as in UTF-16, or
// UTF-8 that does not convert back) is left to the system, as are relative
// paths, which the system looks for in the Windows folder. Writes go through
// the system and drop the kept text.

namespace {

const ULONGLONG kSecond = 10000000ull;            // in 100 ns steps
const ULONGLONG kSettledFine = kSecond / 10;      // 100 ms
const ULONGLONG kSettledCoarse = 3ull * kSecond;  // 3 s
const ULONGLONG kLargestKept = 1024 * 1024;
const size_t kFilesKept = 4;

struct KeptFile {
    std::string path;
    ULONGLONG written = 0;
    ULONGLONG bytes = 0;
    profileform::File file;
};

std::mutex g_cacheLock;
std::vector<KeptFile> g_kept;

ULONGLONG ToNumber(const FILETIME& t)
{
    return (ULONGLONG)t.dwHighDateTime << 32 | t.dwLowDateTime;
}

// The file's time and size when it was written long enough ago.
bool SettledState(const char* path, ULONGLONG& written, ULONGLONG& bytes)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    written = ToNumber(data.ftLastWriteTime);
    bytes = (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
    const ULONGLONG settled = written % kSecond != 0 ? kSettledFine : kSettledCoarse;
    return written + settled < ToNumber(now);
}

bool IsAbsolute(const char* path)
{
    const bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && path[2] == '\\';
    return drive || (path[0] == '\\' && path[1] == '\\');
}

// Exactly `size` bytes, the whole file.
bool ReadWhole(const char* path, ULONGLONG size, std::string& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.resize((size_t)size);
    DWORD got = 0;
    bool ok = size == 0 || (ReadFile(file, &bytes[0], (DWORD)size, &got, nullptr) && got == size);
    char more = 0;
    DWORD extra = 0;
    ok = ok && ReadFile(file, &more, 1, &extra, nullptr) && extra == 0;
    CloseHandle(file);
    return ok;
}

// The kept form of a settled file, read again when it changed; null when
// the system must read it.
profileform::File* KeptFileOf(const char* path, ULONGLONG written, ULONGLONG bytes)
{
    for (KeptFile& kept : g_kept) {
        if (kept.path == path) {
            if (kept.written == written && kept.bytes == bytes)
                return &kept.file;
            kept = g_kept.back();
            g_kept.pop_back();
            break;
        }
    }
    if (bytes > kLargestKept)
        return nullptr;
    std::string text;
    ULONGLONG writtenAfter = 0, bytesAfter = 0;
    if (!ReadWhole(path, bytes, text) || !SettledState(path, writtenAfter, bytesAfter) || writtenAfter != written ||
        bytesAfter != bytes)
        return nullptr;
    profileform::File parsed = profileform::Parse(std::move(text));
    if (!parsed.readable)
        return nullptr;
    if (g_kept.size() >= kFilesKept)
        g_kept.erase(g_kept.begin());
    g_kept.push_back(KeptFile{path, written, bytes, std::move(parsed)});
    return &g_kept.back().file;
}

}  // namespace

DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path)
{
    ULONGLONG written = 0, bytes = 0;
    const bool keepable = section && key && buffer && size > 0 && path && IsAbsolute(path) && SettledState(path, written, bytes);
    if (keepable) {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        if (profileform::File* file = KeptFileOf(path, written, bytes))
            return profileform::ReadEntry(*file, section, key, defaultValue, buffer, size);
    }
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
}

BOOL PrivateProfileWriteString(const char* section, const char* key, const char* value,
                               const char* path)
{
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_kept.clear();
    }
    return WritePrivateProfileStringA(section, key, value, path);
}
