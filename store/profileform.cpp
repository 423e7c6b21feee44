/*
 * Turns the text of a settings file into sections and keys and answers single reads from that
 * form. Parse cuts the text into lines and hands them to ParseLine, which opens a new section or
 * adds a key to the last one. ReadEntry then finds section and key through FindSection and FindKey
 * and copies the value out with CopyEntry. The first of several equal names wins, so the vectors
 * must keep the order of the file.
 */
#include "store/profileform.h"

#include <cstring>

#include "base/codepage.h"
#include "fw/cstring.h"

namespace profileform {

namespace {

// Folds only A to Z; bytes above 0x7F, such as accented letters of an ANSI code page, must match
// exactly.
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

// The first entry of that name (sections and keys alike).
template <class Entry>
Entry* FindNamed(std::vector<Entry>& entries, const std::string& name, size_t* index)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (SameName(entries[i].name, name)) {
            if (index) *index = i;
            return &entries[i];
        }
    }
    return nullptr;
}

// Needs at least one section in the file, which Parse adds before the first line. A header runs to
// the last "]": "[a]b] x" names the section "a]b" and the rest is dropped. A "[" line without "]"
// falls through and becomes a key.
void ParseLine(File& file, const std::string& raw)
{
    const std::string line = Trim(raw);
    if (line.empty()) return;
    if (line[0] == '[') {
        const size_t close = line.rfind(']');
        if (close != std::string::npos && close > 0) {
            Section section;
            section.name = Trim(line.substr(1, close - 1));
            file.sections.push_back(section);
            return;
        }
    }
    Key key;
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

// The real functions' copy: one pair of equal quotes removed, cut to fit.
DWORD CopyEntry(char* buffer, DWORD size, const std::string& entry)
{
    const char* value = entry.c_str();
    char quote = 0;
    // The test of value[1] leaves a lone quote as it is. For "ab" in double quotes, value then
    // points at ab", length is 3, and with a size of 10 the closing quote is cut below, giving 2.
    if ((value[0] == '\'' || value[0] == '"') && value[1] && entry.back() == value[0]) quote = *value++;
    const size_t length = std::strlen(value);
    // size - 1 would wrap at 0; ReadEntry has turned that size away.
    const size_t copied = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, value, copied);
    buffer[copied] = '\0';
    size_t result = copied;
    if (quote && size >= length && result > 0) buffer[--result] = '\0';
    return static_cast<DWORD>(result);
}

}  // namespace

bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A;
}

std::string Trim(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && IsSpace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && IsSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(start, end - start);
}

std::string TrimStart(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

File Parse(std::string bytes)
{
    File file;
    file.sections.emplace_back();
    if (bytes.find('\0') != std::string::npos) {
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
        // The "\n" of a "\r\n" pair yields an empty line, which ParseLine drops. At the end of the
        // text start becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return file;
}

// The pointer goes into file.sections and is good only until that vector changes.
Section* FindSection(File& file, const std::string& name, size_t* index)
{
    return FindNamed(file.sections, name, index);
}

Key* FindKey(Section& section, const std::string& name, size_t* index)
{
    return FindNamed(section.keys, name, index);
}

DWORD ReadEntry(File& file, const char* section, const char* key, const char* defaultValue, char* buffer, DWORD size)
{
    if (!buffer || size == 0) return 0;
    buffer[0] = '\0';
    if (!section || !key) return 0;
    std::string fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && fallback.back() == ' ') fallback.pop_back();
    const std::string* entry = &fallback;
    if (Section* found = FindSection(file, Trim(section))) {
        Key* item = FindKey(*found, Trim(key));
        // A key without "=" leaves the default in place, while "key=" gives an empty entry and so
        // a return of 0.
        if (item && item->hasValue) entry = &item->value;
    }
    if (entry->empty()) return 0;
    return CopyEntry(buffer, size, *entry);
}

}  // namespace profileform
