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

// The emulation keeps the file as the real functions do: a list of sections
// (the first one without a name, for lines before any header), each a list
// of keys; a key without "=" has no value and is written back as it was.

namespace {

struct ProfileKey {
    std::string name;
    bool hasValue = false;
    std::string value;
};

struct ProfileSection {
    std::string name;
    std::vector<ProfileKey> keys;
};

struct ProfileFile {
    std::vector<ProfileSection> sections;
    bool utf8 = false;
    bool readable = true;  // false: an existing file could not be read; never overwrite it
};

std::mutex g_profileLock;

bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A;
}

// The real functions trim only the start of a name or value they are given
// to write; the end goes away when the file is next read.
std::string TrimStart(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string Trim(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsSpace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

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

void ParseLine(ProfileFile& file, const std::string& raw)
{
    const std::string line = Trim(raw);
    if (line.empty()) return;
    if (line[0] == '[') {
        const size_t close = line.rfind(']');
        if (close != std::string::npos && close > 0) {
            ProfileSection section;
            section.name = Trim(line.substr(1, close - 1));
            file.sections.push_back(section);
            return;
        }
    }
    ProfileKey key;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        key.name = line;
    } else {
        key.name = Trim(line.substr(0, equals));
        key.hasValue = true;
        key.value = Trim(line.substr(equals + 1));
    }
    file.sections.back().keys.push_back(key);
}

// A missing or unreadable file reads as an empty one.
ProfileFile LoadProfile(const CString& path)
{
    ProfileFile file;
    file.sections.emplace_back();
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.find('\0') != std::string::npos) {
        file.readable = false;
        return file;
    }
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        file.utf8 = true;
        // Text that does not come back the same (broken UTF-8, characters
        // outside the ANSI code page) would be lost by a rewrite.
        const std::string utf8 = bytes.substr(3);
        const CString ansi = Utf8ToAnsi(CString(utf8.c_str()));
        if (std::string(AnsiToUtf8(ansi)) != utf8) {
            file.readable = false;
            return file;
        }
        bytes = std::string(ansi);
    }
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        ParseLine(file, bytes.substr(start, end - start));
        start = end + 1;
    }
    return file;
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

ProfileSection* FindSection(ProfileFile& file, const std::string& name, size_t* index = nullptr)
{
    for (size_t i = 0; i < file.sections.size(); ++i) {
        if (SameName(file.sections[i].name, name)) {
            if (index) *index = i;
            return &file.sections[i];
        }
    }
    return nullptr;
}

ProfileKey* FindKey(ProfileSection& section, const std::string& name, size_t* index = nullptr)
{
    for (size_t i = 0; i < section.keys.size(); ++i) {
        if (SameName(section.keys[i].name, name)) {
            if (index) *index = i;
            return &section.keys[i];
        }
    }
    return nullptr;
}

// The real functions' copy: one pair of equal quotes removed, cut to fit.
DWORD CopyEntry(char* buffer, DWORD size, const std::string& entry)
{
    const char* value = entry.c_str();
    char quote = 0;
    if ((value[0] == '\'' || value[0] == '"') && value[1] && entry.back() == value[0]) quote = *value++;
    const size_t length = std::strlen(value);
    const size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, value, copied);
    buffer[copied] = '\0';
    size_t result = copied;
    if (quote && size >= length && result > 0) buffer[--result] = '\0';
    return static_cast<DWORD>(result);
}

}  // namespace

DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path)
{
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!section || !key || !path) return 0;
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();

    std::lock_guard<std::mutex> lock(g_profileLock);
    ProfileFile file = LoadProfile(path);
    const std::string* entry = &fallback;
    if (ProfileSection* found = FindSection(file, Trim(section))) {
        ProfileKey* item = FindKey(*found, Trim(key));
        if (item && item->hasValue) entry = &item->value;
    }
    if (entry->empty()) return 0;
    return CopyEntry(buffer, size, *entry);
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
