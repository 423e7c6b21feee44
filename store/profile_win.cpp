#include "store/profile.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

// Reads of one file are kept while the file stays as it was: the system's
// read opens, reads and closes the file each time (a quarter of a
// millisecond under Wine, and the program reads some settings more than once
// while it starts), a look at the file's size and time costs a twentieth of
// that. Only a file last written more than kSettled ago is trusted, so that
// any later write, by whichever process and on file systems with coarse
// times, gives it a time of its own.

namespace {

const ULONGLONG kSettled = 3ull * 10000000ull;  // 3 s in 100 ns steps

struct CachedRead {
    std::string section;
    std::string key;
    std::string defaultValue;
    DWORD size = 0;
    DWORD result = 0;
    std::string value;
};

struct CachedFile {
    std::string path;
    ULONGLONG written = 0;
    ULONGLONG bytes = 0;
    std::vector<CachedRead> reads;
};

std::mutex g_cacheLock;
CachedFile g_cache;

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
    return written + kSettled < ToNumber(now);
}

}  // namespace

DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path)
{
    ULONGLONG written = 0, bytes = 0;
    const bool cacheable = section && key && defaultValue && buffer && size > 0 && path && SettledState(path, written, bytes);
    if (!cacheable)
        return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
    std::lock_guard<std::mutex> lock(g_cacheLock);
    if (g_cache.path != path || g_cache.written != written || g_cache.bytes != bytes) {
        g_cache.path = path;
        g_cache.written = written;
        g_cache.bytes = bytes;
        g_cache.reads.clear();
    }
    for (const CachedRead& r : g_cache.reads) {
        if (r.size == size && r.section == section && r.key == key && r.defaultValue == defaultValue) {
            memcpy(buffer, r.value.c_str(), r.value.size() + 1);
            return r.result;
        }
    }
    const DWORD result = GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
    CachedRead read;
    read.section = section;
    read.key = key;
    read.defaultValue = defaultValue;
    read.size = size;
    read.result = result;
    read.value.assign(buffer, strnlen(buffer, size - 1));
    g_cache.reads.push_back(std::move(read));
    return result;
}

BOOL PrivateProfileWriteString(const char* section, const char* key, const char* value,
                               const char* path)
{
    {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_cache = CachedFile();
    }
    return WritePrivateProfileStringA(section, key, value, path);
}
