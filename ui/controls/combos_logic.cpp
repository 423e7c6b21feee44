/*
 * Sorts texts into buckets, strips item mark-up and picks the item for a letter key, all on plain
 * strings. Tags count only in lower case, unlike button captions.
 */
#include "ui/controls/combos_logic.h"

namespace {

bool TakePrefix(CString& text, const char* tag)
{
    CString t(tag);
    if (text.Left(t.GetLength()) != t)
        return false;
    text = text.Mid(t.GetLength());
    return true;
}

char UpperAscii(char ch)
{
    return (ch >= 'a' && ch <= 'z') ? (char)(ch - 'a' + 'A') : ch;
}

}  // namespace

// Different characters may share a bucket: '5' and 'U' both give 5. That does no harm as long as
// the caller compares whole texts within the bucket.
int AutoComboBucket(const CString& text)
{
    if (text.IsEmpty())
        return kAutoComboBucketCount - 1;
    char ch = text[0];
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'Z')
        return 'Z' - ch;
    if (ch >= 'a' && ch <= 'z')
        return 'z' - ch;
    return kAutoComboBucketCount - 1;
}

ComboItemMarkup ParseComboItemMarkup(const CString& text)
{
    ComboItemMarkup m;
    m.m_Text = text;
    m.m_Text.Replace("<n>", "");
    m.m_bGray = m.m_Text.Replace("<gray>", "") > 0;
    // "<tab><b>X" gives X indented and bold, while "<b><tab>X" is just bold and draws "<tab>X".
    m.m_bTab = TakePrefix(m.m_Text, "<tab>");
    m.m_bBold = TakePrefix(m.m_Text, "<b>");
    m.m_bLine = TakePrefix(m.m_Text, "<line>");
    return m;
}

CString ComboSearchText(const CString& text)
{
    CString s(text);
    s.Replace("<b>", "");
    s.Replace("<tab>", "");
    s.Replace("<n>", "");
    return s;
}

int FindComboLetterItem(const CStringArray& texts, int current, char letter)
{
    char key = UpperAscii(letter);
    if (key < 'A' || key > 'Z')
        return -1;
    const int count = (int)texts.GetSize();
    const int pivot = current < 0 ? 0 : current;
    auto matches = [&](int i) {
        CString s = ComboSearchText(texts[i]);
        return !s.IsEmpty() && UpperAscii(s[0]) == key;
    };
    // Starting after current makes repeated presses walk through the matches: with "Aa", "Ab", "B"
    // and current 1, 'A' wraps to 0.
    for (int i = pivot + 1; i < count; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i < pivot && i < count; ++i)
        if (matches(i))
            return i;
    return -1;
}
