/*
 * Implements a byte string and a wide string as thin layers over a standard string member, with
 * int positions and lengths. Null text pointers count as empty text, and out-of-range counts and
 * positions are mostly clamped or answered with an empty string or -1; only the single-character
 * accessors assert. Direct writing goes in steps: GetBuffer hands out the storage, the caller
 * fills it, and ReleaseBuffer sets the length again. Formatting and text replacement build their
 * result in a separate string first, so their arguments may point into the string being changed.
 */
#include "fw/cstring.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

const char kWhiteSpace[] = " \t\n\v\f\r";

const char* OrEmpty(const char* text) { return text ? text : ""; }

// strcmp promises only the sign of its result; this makes it exactly -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

bool InSet(const char* set, char ch)
{
    // strchr also finds the set's terminator, so without the first test a NUL character would
    // count as a member of any set.
    return ch != '\0' && std::strchr(set, ch) != nullptr;
}

// Formats into a fresh string, so arguments may point into the target.
std::string FormatToString(const char* format, va_list args)
{
    char small[256];
    va_list copy;
    // The first vsnprintf uses up its list, so it gets a copy and args stays usable for the second
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    // n excludes the terminator: 255 characters still fit into small, 256 need the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    // The extra byte is for the terminator, which lands on the string's own.
    std::vsnprintf(&out[0], out.size() + 1, format, args);
    return out;
}

}  // namespace

CString::CString(const char* text) : m_str(OrEmpty(text)) {}

// Copies exactly length bytes without looking for a terminator, so text must have that many. Null
// text or a length of 0 or less gives an empty string.
CString::CString(const char* text, int length)
{
    if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int count)
{
    if (count > 0) m_str.assign(static_cast<size_t>(count), ch);
}

CString& CString::operator=(const char* text)
{
    SetString(text);
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    assert(index >= 0 && index < GetLength());
    return m_str[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch)
{
    assert(index >= 0 && index < GetLength());
    m_str[static_cast<size_t>(index)] = ch;
}

void CString::SetString(const char* text)
{
    // assign() copes with text pointing into m_str.
    m_str.assign(OrEmpty(text));
}

void CString::SetString(const char* text, int length)
{
    // Unlike Append, which leaves the string alone in this case, null text or no length empties
    // it.
    if (!text || length <= 0) {
        m_str.clear();
        return;
    }
    m_str.assign(text, static_cast<size_t>(length));
}

// The pointer holds until the next call that changes the string's size or storage. An empty string
// also yields a valid pointer, to its terminator.
char* CString::GetBuffer() { return &m_str[0]; }

char* CString::GetBuffer(int minLength)
{
    // Only grows, filling with NULs. The length is then minLength, whatever the caller writes,
    // until ReleaseBuffer corrects it.
    if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
    return &m_str[0];
}

char* CString::GetBufferSetLength(int length)
{
    // Sets the length exactly, so a longer string is cut; a negative length counts as 0.
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return &m_str[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative newLength means up to the first NUL, or the whole string when there is none. An
    // explicit length can shorten the string but not lengthen it.
    size_t n = newLength < 0 ? strnlen(m_str.data(), m_str.size())
                             : std::min(static_cast<size_t>(newLength), m_str.size());
    m_str.resize(n);
}

void CString::Preallocate(int length)
{
    if (length > 0) m_str.reserve(static_cast<size_t>(length));
}

void CString::FreeExtra() { m_str.shrink_to_fit(); }

CString CString::Left(int count) const
{
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(m_str.data(), count);
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    // Right(2) of "abcde" starts at 5 - 2 = 3 and gives "de".
    return CString(m_str.data() + GetLength() - count, count);
}

CString CString::Mid(int start) const
{
    // A start beyond the end makes the count negative, which the other Mid answers with an empty
    // string.
    return Mid(start, GetLength() - std::max(start, 0));
}

CString CString::Mid(int start, int count) const
{
    int length = GetLength();
    // A negative start moves to 0 without shortening count: Mid(-2, 3) of "abcdef" is "abc".
    if (start < 0) start = 0;
    if (count <= 0 || start >= length) return CString();
    // Subtracting from length, rather than adding start and count, cannot overflow for a huge
    // count.
    count = std::min(count, length - start);
    if (start == 0 && count == length) return *this;
    return CString(m_str.data() + start, count);
}

CString CString::SpanIncluding(const char* charSet) const
{
    // The length of the leading run of characters from the set becomes the count for Left;
    // SpanExcluding does the same for characters outside it.
    return Left(static_cast<int>(std::strspn(m_str.c_str(), OrEmpty(charSet))));
}

CString CString::SpanExcluding(const char* charSet) const
{
    return Left(static_cast<int>(std::strcspn(m_str.c_str(), OrEmpty(charSet))));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength()) return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const
{
    // Here start may equal the length, unlike in the search for a character, because an empty sub
    // is found there.
    if (start < 0 || start > GetLength()) return -1;
    size_t pos = m_str.find(OrEmpty(sub), static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* charSet) const
{
    const char* set = OrEmpty(charSet);
    size_t pos = m_str.find_first_of(set, 0, std::strlen(set));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(char oldCh, char newCh)
{
    if (oldCh == newCh) return 0;
    int count = 0;
    for (char& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    const size_t oldLen = std::strlen(OrEmpty(oldText));
    // An empty search text would match at done without moving it on, and the loop would never end.
    if (oldLen == 0) return 0;
    // Copies, since either argument may point into m_str.
    const std::string from(oldText, oldLen);
    const std::string to(OrEmpty(newText));
    std::string out;
    int count = 0;
    size_t done = 0;
    // The search resumes behind each match in the old text, so inserted text is not searched
    // again: replacing "aa" by "b" in "aaa" gives "ba" and a count of 1.
    for (size_t pos = m_str.find(from); pos != std::string::npos; pos = m_str.find(from, done)) {
        // Memory is reserved at the first match, so a call that finds nothing leaves out
        // unallocated.
        if (count == 0) out.reserve(m_str.size());
        out.append(m_str, done, pos - done);
        out.append(to);
        done = pos + oldLen;
        ++count;
    }
    if (count == 0) return 0;
    // The rest behind the last match.
    out.append(m_str, done, std::string::npos);
    m_str.swap(out);
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_str.size();
    // std::remove moves the kept characters to the front in order; erase cuts off what is left
    // behind them.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char ch)
{
    // A position outside the string inserts at the nearer end.
    index = std::clamp(index, 0, GetLength());
    m_str.insert(static_cast<size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    const std::string copy(OrEmpty(text));
    m_str.insert(static_cast<size_t>(index), copy);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    int length = GetLength();
    if (index < 0) index = 0;
    if (count > 0 && index < length) {
        // Count is limited to what follows index, so a huge count deletes to the end.
        count = std::min(count, length - index);
        m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    }
    return GetLength();
}

CString& CString::MakeUpper()
{
    // One byte maps to one byte, so the length stays the same.
    for (char& c : m_str) c = static_cast<char>(Cp1252ToUpper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str) c = static_cast<char>(Cp1252ToLower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

// Trimming the right end first leaves fewer characters to move when the left end is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }

CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }

CString& CString::TrimLeft(char target)
{
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == target) ++n;
    // One erase for the whole run, so the remaining text is moved once.
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* targets)
{
    const char* set = OrEmpty(targets);
    size_t n = 0;
    while (n < m_str.size() && InSet(set, m_str[n])) ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

CString& CString::TrimRight(char target)
{
    size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == target) --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    const char* set = OrEmpty(targets);
    size_t n = m_str.size();
    while (n > 0 && InSet(set, m_str[n - 1])) --n;
    m_str.resize(n);
    return *this;
}

int CString::Compare(const char* other) const
{
    // Stops at the first NUL in either text, as strcmp does.
    return Sign(std::strcmp(m_str.c_str(), OrEmpty(other)));
}

int CString::CompareNoCase(const char* other) const
{
    // The :: is needed: inside the class the plain name would find this member instead of the
    // function with two arguments.
    return ::CompareNoCase(m_str.c_str(), other);
}

// Orders by the lowered bytes as unsigned values, not by language rules. "a" against "B" compares
// 0x61 with 0x62 and gives -1; "_" (0x5F) comes before "A", which is compared as 0x61.
int CompareNoCase(const char* left, const char* right)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(OrEmpty(left));
    const unsigned char* b = reinterpret_cast<const unsigned char*>(OrEmpty(right));
    for (;; ++a, ++b) {
        unsigned char la = Cp1252ToLower(*a);
        unsigned char lb = Cp1252ToLower(*b);
        if (la != lb) return la < lb ? -1 : 1;
        // Both bytes are equal here, so a 0 means that both texts ended together.
        if (la == 0) return 0;
    }
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // The result is complete before m_str is assigned, so a string can be formatted from its own
    // text. A formatting error leaves it empty.
    m_str = FormatToString(OrEmpty(format), args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    // A formatting error appends nothing.
    m_str += FormatToString(OrEmpty(format), args);
}

void CString::Append(const char* text) { m_str.append(OrEmpty(text)); }

void CString::Append(const char* text, int length)
{
    if (text && length > 0) m_str.append(text, static_cast<size_t>(length));
}

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(const char* text)
{
    Append(text);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str.push_back(ch);
    return *this;
}

// Returns the next token from start and moves start behind the delimiter that ended it. For "a,,b"
// with ",": start 0 gives "a" and start 2; then one comma is skipped, giving "b" and start 5; the
// next call sets start to -1 and returns an empty string. Loops should test start, which is -1
// only when no token was found.
CString CString::Tokenize(const char* delimiters, int& start) const
{
    const int length = GetLength();
    if (start >= 0 && start < length) {
        if (!delimiters || !*delimiters) {
            CString rest = Mid(start);
            // Past the end, so the next call reports that nothing is left.
            start = length + 1;
            return rest;
        }
        const char* place = m_str.c_str() + start;
        // Leading delimiters are skipped as a run, so empty tokens are not returned.
        int skip = static_cast<int>(std::strspn(place, delimiters));
        if (start + skip < length) {
            int from = start + skip;
            int tokenLength = static_cast<int>(std::strcspn(place + skip, delimiters));
            start = from + tokenLength + 1;
            return Mid(from, tokenLength);
        }
    }
    start = -1;
    return CString();
}

CString operator+(const CString& a, const CString& b)
{
    CString r;
    // Room for both parts at once saves a second allocation while appending.
    r.Preallocate(a.GetLength() + b.GetLength());
    r += a;
    r += b;
    return r;
}

// Appends to the expiring left operand and moves it out, so a chain like a + b + c keeps growing
// one buffer instead of copying at each step.
CString operator+(CString&& a, const CString& b)
{
    a += b;
    return std::move(a);
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(CString&& a, const char* b)
{
    a += b;
    return std::move(a);
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(CString&& a, char b)
{
    a += b;
    return std::move(a);
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
// Comparisons with a plain pointer go through Compare, so null equals an empty string.
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, const char* b) { return !(a == b); }
bool operator!=(const char* a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
// With the pointer on the left the operands are swapped, so the test is mirrored: a < b becomes
// b.Compare(a) > 0.
bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, const char* b) { return a.Compare(b) > 0; }
bool operator>(const char* a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, const char* b) { return a.Compare(b) <= 0; }
bool operator<=(const char* a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, const char* b) { return a.Compare(b) >= 0; }
bool operator>=(const char* a, const CString& b) { return b.Compare(a) <= 0; }

namespace {

// Counts WCHAR units up to the terminator, 0 for null.
size_t WideLength(const WCHAR* text)
{
    size_t n = 0;
    if (text) {
        while (text[n]) ++n;
    }
    return n;
}

}  // namespace

CStringW::CStringW(const WCHAR* text)
{
    if (text) m_str.assign(text, WideLength(text));
}

CStringW::CStringW(const WCHAR* text, int length)
{
    // As in CString, length is trusted over any terminator and must not exceed the text.
    if (text && length > 0) m_str.assign(text, static_cast<size_t>(length));
}

WCHAR CStringW::GetAt(int index) const
{
    assert(index >= 0 && index < GetLength());
    return m_str[static_cast<size_t>(index)];
}

WCHAR* CStringW::GetBuffer() { return &m_str[0]; }

WCHAR* CStringW::GetBuffer(int minLength)
{
    // Grows only, as in CString; call ReleaseBuffer after writing.
    if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
    return &m_str[0];
}

WCHAR* CStringW::GetBufferSetLength(int length)
{
    m_str.resize(static_cast<size_t>(std::max(length, 0)));
    return &m_str[0];
}

void CStringW::ReleaseBuffer(int newLength)
{
    size_t n = 0;
    // Negative means up to the first zero unit, with the size as the limit if there is none.
    if (newLength < 0) {
        while (n < m_str.size() && m_str[n]) ++n;
    } else {
        // A length beyond the current size is cut to it, so no units are added.
        n = std::min(static_cast<size_t>(newLength), m_str.size());
    }
    m_str.resize(n);
}

void CStringW::Append(const WCHAR* text)
{
    if (text) m_str.append(text, WideLength(text));
}

void CStringW::Append(const WCHAR* text, int length)
{
    // Null text or a length of 0 or less leaves the string unchanged.
    if (text && length > 0) m_str.append(text, static_cast<size_t>(length));
}

CStringW& CStringW::operator+=(const CStringW& text)
{
    m_str += text.m_str;
    return *this;
}

CStringW& CStringW::operator+=(const WCHAR* text)
{
    Append(text);
    return *this;
}

CStringW& CStringW::operator+=(WCHAR ch)
{
    m_str.push_back(ch);
    return *this;
}
