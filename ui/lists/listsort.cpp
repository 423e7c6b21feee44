/*
 * Turns cell texts into keys and orders the keys. MakeListSortKey reduces a text to a number, a
 * string or both, as the sort kind asks, and CompareListSortKeys reads the same fields for the
 * same kind, so the two switches have to change together. Descending kinds use the same keys as
 * ascending ones and swap the operands. CompareListTexts joins both steps for a single pair and
 * adds the position tie-break, while a sort over many rows can build each key once and compare
 * only keys.
 */
#include "ui/lists/listsort.h"

#include <climits>

#include "base/date.h"
#include "base/syshelpers.h"
#include "base/textconv.h"
#include "base/timestamp.h"
#include "base/tokenizer.h"

namespace {

int Cmp(LONGLONG a, LONGLONG b) { return a < b ? -1 : (a > b ? 1 : 0); }

// atol after removing "," and "."; a 32-bit long saturates like strtol.
LONGLONG ParseListInteger(const CString& text)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    LONGLONG value = 0;
    for (; *p; ++p) {
        // Separators are skipped wherever they stand, so "1,234" gives 1234 and "12.5" gives 125.
        // Any other non-digit ends the number, and a text without leading digits gives 0.
        if (*p == ',' || *p == '.')
            continue;
        if (*p < '0' || *p > '9')
            break;
        // Past 2147483648 further digits are read but no longer added. That keeps value below
        // about 2.2e10, far from a 64-bit overflow, and still large enough for the clamps below to
        // act.
        if (value <= static_cast<LONGLONG>(INT_MAX) + 1)
            value = value * 10 + (*p - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    return value;
}

LONGLONG DateKey(const CString& text)
{
    CDate date;
    date.Parse(text);
    // The step through unsigned keeps the key from being negative.
    return static_cast<LONGLONG>(static_cast<unsigned>(date.GetYmd()));
}

// -1 for no time, which lies before every time.
LONGLONG TimeKey(const CString& text)
{
    CTimeOfDay time;
    time.Parse(text);
    return time.HasTime() ? time.m_nHour * 60 + time.m_nMinute : -1;
}

LONGLONG DayOfYearKey(const CString& text)
{
    CDate date;
    date.Parse(text);
    return date.GetMonth() * 100 + date.GetDay();
}

// Empty texts after all others; then the date (an unparsed date first), then
// the time (no time first). A text without a time part has no time.
LONGLONG DateTimeKey(const CString& text)
{
    if (text.IsEmpty())
        return LLONG_MAX;
    CTokenizer parts(text, " ");
    CDate date;
    date.Parse(parts.GetItem(0));
    CTimeOfDay time;
    if (parts.m_nCount >= 2)
        time.Parse(parts.GetItem(1));
    // 14:30 gives 14 * 60 + 30 + 1 = 871. The added 1 separates 0:00 from no time, and the factor
    // 10000 leaves room for the 1440 of 23:59.
    LONGLONG minutes = time.HasTime() ? time.m_nHour * 60 + time.m_nMinute + 1 : 0;
    return static_cast<LONGLONG>(static_cast<unsigned>(date.GetYmd())) * 10000 + minutes;
}

}  // namespace

CListSortKey MakeListSortKey(int kind, const CString& text)
{
    CListSortKey key;
    switch (kind) {
    case 0:
        key.m_strText = text;
        TransliterateToAscii(key.m_strText);
        break;
    case 1:
    case 5:
        key.m_nKey = ParseListInteger(text);
        break;
    case 2:
    case 6:
        key.m_nKey = DateKey(text);
        break;
    case 3:
    case 11:
        key.m_nKey = TimeKey(text);
        break;
    case 4:
        key.m_nKey = DayOfYearKey(text);
        break;
    case 7:
    case 8:
        key.m_nKey = GetTrailingNumber(text);
        key.m_strText = text;
        break;
    case 9:
    case 10:
        key.m_nKey = DateTimeKey(text);
        break;
    default:
        break;
    }
    return key;
}

int CompareListSortKeys(int kind, const CListSortKey& a, const CListSortKey& b)
{
    switch (kind) {
    case 0:
        return a.m_strText.CompareNoCase(b.m_strText);
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
        return Cmp(a.m_nKey, b.m_nKey);
    case 5:
    case 6:
    case 11:
        return Cmp(b.m_nKey, a.m_nKey);
    case 10:
        // The mirror of kind 9: empty texts first, latest first.
        return Cmp(b.m_nKey, a.m_nKey);
    case 7:
    case 8: {
        if (a.m_nKey != b.m_nKey)
            return kind == 7 ? Cmp(a.m_nKey, b.m_nKey) : Cmp(b.m_nKey, a.m_nKey);
        return a.m_strText.Compare(b.m_strText);
    }
    default:
        return 0;
    }
}

int GetListTieDirection(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
        return 1;
    case 5:
    case 6:
    case 11:
        return -1;
    default:
        return 0;
    }
}

int CompareListTexts(int kind, const CString& a, const CString& b, int posA, int posB, BOOL tieByPosition)
{
    int result = CompareListSortKeys(kind, MakeListSortKey(kind, a), MakeListSortKey(kind, b));
    if (result != 0 || !tieByPosition)
        return result;
    // Two equal cells of kind 5 at positions 2 and 5 give -1 * -1 = 1, so the one at position 5
    // goes first.
    return GetListTieDirection(kind) * Cmp(posA, posB);
}

int CompareListTextsNoColumns(const CString& a, const CString& b)
{
    return a.CompareNoCase(b);
}
