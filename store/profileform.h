#pragma once
// The file form of the private profile functions (profile.h): a file's text
// as its sections and keys, and a read of one key as the system's read gives
// it. The native emulation reads and writes through it; the win build reads
// a file it keeps in memory through it (profile_win.cpp).

#include <string>
#include <vector>

#include "fw/platform.h"

namespace profileform {

struct Key {
    std::string name;
    bool hasValue = false;  // false: a line without "="
    std::string value;
};

struct Section {
    std::string name;  // empty for the lines before the first header
    std::vector<Key> keys;
};

struct File {
    std::vector<Section> sections;
    bool utf8 = false;
    bool readable = true;  // false: the text cannot be read as the system reads it
};

bool IsSpace(unsigned char c);
std::string Trim(const std::string& text);
std::string TrimStart(const std::string& text);

// ANSI text, or UTF-8 after its byte-order mark. Not readable (and without
// keys) when it holds a NUL byte, or UTF-8 that does not convert back
// unchanged.
File Parse(std::string bytes);

Section* FindSection(File& file, const std::string& name, size_t* index = nullptr);
Key* FindKey(Section& section, const std::string& name, size_t* index = nullptr);

// As GetPrivateProfileStringA with a section and a key, from the parsed file.
DWORD ReadEntry(File& file, const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size);

}  // namespace profileform
