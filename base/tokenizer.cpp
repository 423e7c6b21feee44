/*
 * Cuts a text into m_Items and keeps m_nCount in step. Split looks for a separator string and
 * ignores quotes; SplitQuoted steps from one unquoted separator to the next with FindUnquotedChar
 * and trims the items afterwards. Each split works on its own copy of the text and replaces the
 * earlier items.
 */
#include "base/tokenizer.h"

#include <cstring>

CTokenizer::CTokenizer()
    : m_nCount(0)
{
}

CTokenizer::CTokenizer(const char* text, const char* separator)
    : m_nCount(0)
{
    // A null text leaves no items at all, whereas an empty one gives a single empty item.
    if (text != nullptr)
        Split(text, separator);
}

void CTokenizer::Clear()
{
    m_Items.RemoveAll();
    m_nCount = 0;
}

int CTokenizer::Split(const char* text, const char* separator)
{
    // Text and separator may be our own items; copy them before clearing.
    CString source(text);
    CString sep(separator);
    Clear();

    size_t separatorLength = (size_t)sep.GetLength();
    // Without this case strstr would match the empty separator at begin forever.
    if (separatorLength == 0) {
        m_Items.Add(source);
        m_nCount = 1;
        return m_nCount;
    }

    // The ANSI code page is single-byte, so a byte search is the multibyte-
    // aware search.
    const char* begin = source.GetString();
    for (const char* found; (found = strstr(begin, sep.GetString())) != nullptr;) {
        m_Items.Add(CString(begin, (int)(found - begin)));
        begin = found + separatorLength;
    }
    m_Items.Add(CString(begin));
    m_nCount = (int)m_Items.GetSize();
    return m_nCount;
}

namespace {

void TrimQuotes(CString& item)
{
    // The order matters: "'x'" inside double quotes loses both kinds, but double quotes inside
    // apostrophes stay.
    item.TrimLeft('"');
    item.TrimRight('"');
    item.TrimLeft('\'');
    item.TrimRight('\'');
}

}  // namespace

int CTokenizer::SplitQuoted(const char* text, char separator)
{
    CString source(text);
    Clear();

    int begin = 0;
    for (;;) {
        int found = FindUnquotedChar(source, begin, separator);
        if (found < 0) {
            // After a trailing separator this adds the last, empty item.
            m_Items.Add(source.Mid(begin));
            break;
        }
        m_Items.Add(source.Mid(begin, found - begin));
        begin = found + 1;
    }
    // Trimmed only now, because the search needs the quotes to tell which separators count.
    for (INT_PTR i = 0; i < m_Items.GetSize(); i++)
        TrimQuotes(m_Items[i]);
    m_nCount = (int)m_Items.GetSize();
    return m_nCount;
}

CString CTokenizer::GetItem(int index) const
{
    if (index < 0 || index >= m_nCount || index >= m_Items.GetSize())
        return CString();
    return m_Items[index];
}

int FindUnquotedChar(const CString& text, int start, char ch)
{
    int length = text.GetLength();
    if (start < 0)
        start = 0;
    if (start >= length)
        return -1;
    const char* p = text.GetString();
    bool quoted = false;
    for (int i = start; i < length; i++) {
        // Tested before the state flips, so a search for the double quote itself finds an opening
        // one. After an unclosed quote nothing more is found.
        if (!quoted && p[i] == ch)
            return i;
        if (p[i] == '"')
            quoted = !quoted;
    }
    return -1;
}
