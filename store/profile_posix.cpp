#include "store/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/codepage.h"
#include "fw/osenv.h"
#include "store/profileform.h"

// The emulation keeps the file as the real functions do: a list of sections
// (the first one without a name, for lines before any header), each a list
// of keys; a key without "=" has no value and is written back as it was
// (profileform.h).

namespace {

using profileform::FindKey;
using profileform::FindSection;
using profileform::Trim;
using profileform::TrimStart;
using ProfileFile = profileform::File;
using ProfileKey = profileform::Key;
using ProfileSection = profileform::Section;

std::mutex g_profileLock;

// False for a file that exists but cannot be read; a missing one is empty.
bool ReadWholeFile(const CString& path, std::string& bytes)
{
    FILE* f = std::fopen(fw::NativePath(path), "rb");
    if (!f) return errno == ENOENT;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// A missing or unreadable file reads as an empty one.
ProfileFile LoadProfile(const CString& path)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        ProfileFile file;
        file.sections.emplace_back();
        file.readable = false;
        return file;
    }
    return profileform::Parse(std::move(bytes));
}

std::string FormatProfile(const ProfileFile& file)
{
    std::string text;
    for (const ProfileSection& section : file.sections) {
        if (!section.name.empty()) text += "[" + section.name + "]\r\n";
        for (const ProfileKey& key : section.keys) {
            text += key.name;
            if (key.hasValue) text += "=" + key.value;
            text += "\r\n";
        }
    }
    if (file.utf8) text = "\xEF\xBB\xBF" + std::string(AnsiToUtf8(CString(text.c_str())));
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The new text goes to a temporary file first, so that a failed write
// leaves the old file whole.
bool SaveProfile(const CString& path, const ProfileFile& file)
{
    if (!file.readable) return false;
    const CString target = fw::NativePath(path);
    const CString temporary = target + ".tmp~";
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, FormatProfile(file)) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary, target) == 0;
    if (!ok) ::unlink(temporary);
    return ok;
}

}  // namespace

DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path)
{
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!section || !key || !path) return 0;
    std::lock_guard<std::mutex> lock(g_profileLock);
    ProfileFile file = LoadProfile(path);
    return profileform::ReadEntry(file, section, key, defaultValue, buffer, size);
}

BOOL PrivateProfileWriteString(const char* section, const char* key, const char* value,
                               const char* path)
{
    if (!section || !path) return FALSE;
    std::lock_guard<std::mutex> lock(g_profileLock);
    ProfileFile file = LoadProfile(path);
    const std::string sectionName = Trim(section);
    size_t sectionIndex = 0;
    ProfileSection* found = FindSection(file, sectionName, &sectionIndex);

    if (!key) {
        if (!found) return TRUE;
        file.sections.erase(file.sections.begin() + static_cast<long>(sectionIndex));
        return SaveProfile(path, file);
    }
    const std::string keyName = Trim(key);
    if (!value) {
        size_t keyIndex = 0;
        if (!found || !FindKey(*found, keyName, &keyIndex)) return TRUE;
        found->keys.erase(found->keys.begin() + static_cast<long>(keyIndex));
        return SaveProfile(path, file);
    }
    if (!found) {
        file.sections.emplace_back();
        found = &file.sections.back();
        found->name = TrimStart(section);
    }
    ProfileKey* item = FindKey(*found, keyName);
    if (!item) {
        found->keys.emplace_back();
        item = &found->keys.back();
        item->name = TrimStart(key);
    }
    const std::string text = TrimStart(value);
    if (item->hasValue && item->value == text) return TRUE;
    item->hasValue = true;
    item->value = text;
    return SaveProfile(path, file);
}
