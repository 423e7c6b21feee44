#pragma once
// Splits a text into numbered items, at a separator string or at a separator
// character outside double quotes (the CSV form). n separators always give
// n + 1 items, so an empty text gives one empty item.

#include "fw/array.h"
#include "fw/cstring.h"

class CTokenizer {
public:
    CTokenizer();
    // Splits at once when text is not null.
    CTokenizer(const char* text, const char* separator);

    // Replaces the items; an empty separator makes the whole text one item.
    int Split(const char* text, const char* separator);
    // Replaces the items by the texts between separators outside double
    // quotes, each trimmed of double quotes and then apostrophes at its ends.
    int SplitQuoted(const char* text, char separator);

    // Empty when index is outside the items.
    CString GetItem(int index) const;
    CString GetAt(int index) const { return GetItem(index); }

    int m_nCount;  // equals m_Items.GetSize() after every split
    CStringArray m_Items;

private:
    void Clear();
};

// Index of the first ch at or after start that stands outside double quotes
// (counted from start), or -1. A negative start counts as 0; a start at or
// beyond the end finds nothing.
int FindUnquotedChar(const CString& text, int start, char ch);
