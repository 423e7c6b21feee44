/*
 * Checks names and shapes values before they reach the raw profile functions. Reading, writing and
 * deleting apply the same name checks, so a name that cannot be written cannot be read or deleted
 * either. Values are never refused here, only altered to fit.
 */
#include "store/profile.h"

#include <algorithm>
#include <vector>

namespace {

// What the profile functions trim at the ends of names and values.
bool IsProfileSpace(unsigned char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x1A;
}

CString TrimProfileSpace(const CString& text)
{
    int start = 0;
    int end = text.GetLength();
    while (start < end && IsProfileSpace(static_cast<unsigned char>(text[start]))) ++start;
    while (end > start && IsProfileSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.Mid(start, end - start);
}

bool HasControl(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        // The cast matters where char is signed: an umlaut byte such as 0xE4 would be negative
        // there and count as a control.
        if (static_cast<unsigned char>(text[i]) < 0x20) return true;
    }
    return false;
}

// Whether the file form would not give the value back as it is.
bool NeedsQuotes(const CString& value)
{
    const int n = value.GetLength();
    if (n == 0) return false;
    if (IsProfileSpace(static_cast<unsigned char>(value[0])) ||
        IsProfileSpace(static_cast<unsigned char>(value[n - 1])))
        return true;
    // A lone quote character is no pair, hence the minimum of two.
    return n >= 2 && (value[0] == '"' || value[0] == '\'') && value[n - 1] == value[0];
}

// Stands in for the default: a stored value never is a lone line feed.
const char kMissing[] = "\n";

}  // namespace

BOOL IsProfileSectionName(const CString& section)
{
    if (TrimProfileSpace(section).IsEmpty() || HasControl(section)) return FALSE;
    return section.FindOneOf("[]") < 0;
}

BOOL IsProfileKeyName(const CString& key)
{
    const CString trimmed = TrimProfileSpace(key);
    // Controls are looked for in the untrimmed key, so a tab at its end is refused, not trimmed
    // away. The empty test must come before trimmed[0] is read.
    if (trimmed.IsEmpty() || HasControl(key) || key.Find('=') >= 0) return FALSE;
    return trimmed[0] != '[' && trimmed[0] != ';';
}

CString CleanProfileValue(const CString& value)
{
    CString clean = value;
    clean.Remove('\r');
    clean.Remove('\n');
    return clean;
}

BOOL ReadProfileValue(const CString& path, const CString& section, const CString& key,
                      CString& value)
{
    if (!IsProfileSectionName(section) || !IsProfileKeyName(key)) return FALSE;
    // Room for the quotes of a value written at the longest.
    std::vector<char> buffer(kProfileValueMax + 2);
    DWORD n = PrivateProfileGetString(section, key, kMissing, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), path);
    n = std::min(n, static_cast<DWORD>(kProfileValueMax));  // a longer value comes back cut
    buffer[n] = '\0';
    // A key stored with an empty value gives n = 0 and counts as found. On FALSE the caller's
    // value stays as it was.
    if (n == 1 && buffer[0] == '\n') return FALSE;
    value = buffer.data();
    return TRUE;
}

BOOL WriteProfileValue(const CString& path, const CString& section, const CString& key,
                       const CString& value)
{
    if (!IsProfileSectionName(section) || !IsProfileKeyName(key)) return FALSE;
    CString clean = CleanProfileValue(value);
    if (clean.GetLength() > kProfileValueMax) clean = clean.Left(kProfileValueMax);
    // Quoted only after the cut, which may leave a blank at the end and would otherwise take off
    // the closing quote. A value "a" that has its own quotes is written as ""a"", and the read
    // removes just the outer pair.
    if (NeedsQuotes(clean)) clean = "\"" + clean + "\"";
    return PrivateProfileWriteString(section, key, clean, path);
}

BOOL DeleteProfileValue(const CString& path, const CString& section, const CString& key)
{
    if (!IsProfileSectionName(section) || !IsProfileKeyName(key)) return FALSE;
    // Null deletes the key; an empty string would keep it with an empty value.
    return PrivateProfileWriteString(section, key, nullptr, path);
}
