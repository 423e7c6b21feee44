#pragma once
// CString: 8-bit Windows-1252 text with MFC's interface and semantics.
// CStringW: 16-bit text (WCHAR), only what code-page conversion needs.
//
// Indexes and counts are int, as in MFC. Out-of-range arguments are clamped
// the way MFC clamps them (Mid, Left, Right, Insert, Delete, Find); GetAt,
// SetAt and operator[] assert in debug builds and are undefined otherwise.
// Embedded NUL bytes are not supported: functions taking const char* stop at
// the first NUL, and a null pointer counts as "".
//
// GetBuffer/ReleaseBuffer: GetBuffer(n) returns a writable buffer of at least
// n characters plus a terminator, holding the current text. Until
// ReleaseBuffer the length is unspecified; ReleaseBuffer(-1) takes the length
// up to the first NUL, ReleaseBuffer(n) sets it to n.

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>

#include "fw/casemap.h"
#include "fw/platform.h"

// Format strings are checked as C99 printf (mingw builds use its C99 stdio).
#if defined(__MINGW32__)
#define FW_PRINTF_FORMAT(fmt, args) __attribute__((format(gnu_printf, fmt, args)))
#else
#define FW_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

class CString {
public:
    CString() = default;
    CString(const char* text);
    CString(const char* text, int length);
    explicit CString(char ch, int count = 1);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }

    const char* GetString() const { return m_str.c_str(); }
    operator const char*() const { return m_str.c_str(); }
    void SetString(const char* text);
    void SetString(const char* text, int length);

    char* GetBuffer();
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    void Preallocate(int length);
    void FreeExtra();

    // Substrings. Negative counts give ""; counts past the end are clamped;
    // a negative start counts as 0, a start past the end gives "".
    CString Left(int count) const;
    CString Right(int count) const;
    CString Mid(int start) const;
    CString Mid(int start, int count) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // Searches return the index or -1. A start outside the text gives -1
    // (Find of a string accepts start == length, where only "" matches).
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    // Editing. Replace and Remove return the number of replacements /
    // removals (Replace with an empty old text does nothing and returns 0);
    // Insert and Delete return the new length.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // Case over Windows-1252 (see fw/casemap.h).
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // Trimming: without argument white space (space, \t \n \v \f \r).
    CString& Trim();
    CString& Trim(char target);
    CString& Trim(const char* targets);
    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);

    // -1, 0 or 1; bytes compare as unsigned. CompareNoCase compares the
    // Windows-1252 lower-case forms.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    void Format(const char* format, ...) FW_PRINTF_FORMAT(2, 3);
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) FW_PRINTF_FORMAT(2, 3);
    void AppendFormatV(const char* format, va_list args);

    void Append(const CString& text) { m_str.append(text.m_str); }
    void Append(const char* text);
    void Append(const char* text, int length);
    void AppendChar(char ch) { m_str.push_back(ch); }
    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    // Tokenize: skips leading delimiters from start, returns the token up to
    // the next delimiter and moves start past that delimiter; when no token
    // is left returns "" and sets start to -1. With empty delimiters it
    // returns the rest of the text (MFC leaves start unchanged there, which
    // makes a loop endless; here start moves past the end). A negative start
    // ends the iteration.
    CString Tokenize(const char* delimiters, int& start) const;

    const std::string& str() const { return m_str; }

private:
    std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(CString&& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(CString&& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(CString&& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);

// CString::CompareNoCase of two plain texts (a null pointer counts as "").
int CompareNoCase(const char* a, const char* b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);

namespace std {
template <>
struct hash<CString> {
    size_t operator()(const CString& s) const noexcept { return hash<string>()(s.str()); }
};
}  // namespace std

class CStringW {
public:
    CStringW() = default;
    CStringW(const WCHAR* text);
    CStringW(const WCHAR* text, int length);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    WCHAR GetAt(int index) const;
    WCHAR operator[](int index) const { return GetAt(index); }

    const WCHAR* GetString() const { return m_str.c_str(); }
    operator const WCHAR*() const { return m_str.c_str(); }

    WCHAR* GetBuffer();
    WCHAR* GetBuffer(int minLength);
    WCHAR* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    void Append(const CStringW& text) { m_str.append(text.m_str); }
    void Append(const WCHAR* text);
    void Append(const WCHAR* text, int length);
    void AppendChar(WCHAR ch) { m_str.push_back(ch); }
    CStringW& operator+=(const CStringW& text);
    CStringW& operator+=(const WCHAR* text);
    CStringW& operator+=(WCHAR ch);

    bool operator==(const CStringW& other) const { return m_str == other.m_str; }
    bool operator!=(const CStringW& other) const { return m_str != other.m_str; }

private:
    std::basic_string<WCHAR> m_str;
};
