/*
 * Turns tagged cell texts into what a list draws, shows or prints, and turns progress values into
 * bar lengths. The cell parsers and the display text peel tags off a working copy through
 * TakeListTag, so each step sees only what the step before left behind. That makes the order of
 * the calls part of the format: a tag in the wrong place stays in the text as ordinary characters.
 * No state is kept between calls.
 */
#include "ui/lists/listmarkup.h"

#include <cstdlib>
#include <cstring>

#include "fw/casemap.h"

bool HasListTag(const CString& text, const char* tag)
{
    const int length = static_cast<int>(strlen(tag));
    // A text shorter than the tag cannot match, and the check keeps the loop below inside the
    // text.
    if (text.GetLength() < length)
        return false;
    const char* s = text;
    for (int i = 0; i < length; ++i) {
        if (Cp1252ToLower(static_cast<unsigned char>(s[i])) != Cp1252ToLower(static_cast<unsigned char>(tag[i])))
            return false;
    }
    return true;
}

bool TakeListTag(CString& text, const char* tag)
{
    if (!HasListTag(text, tag))
        return false;
    text = text.Mid(static_cast<int>(strlen(tag)));
    return true;
}

ListRowKind GetListRowKind(const CString& firstCell, CString* rest)
{
    CString text = firstCell;
    ListRowKind kind = kListRowNormal;
    if (TakeListTag(text, "<group>"))
        kind = kListRowGroup;
    else if (TakeListTag(text, "<subgroup>"))
        kind = kListRowSubgroup;
    else if (TakeListTag(text, "<line>"))
        kind = kListRowLine;
    if (rest)
        *rest = text;
    return kind;
}

// With "<tab><b>x" the "<b>" step has already passed when "<tab>" comes off, so "<b>x" is shown.
CString GetListDisplayText(const CString& raw)
{
    CString text = raw;
    TakeListTag(text, "<b>");
    TakeListTag(text, "<strike>");
    TakeListTag(text, "<tab>");
    TakeListTag(text, "<icon>");
    // The chain stops at the first colour found, so "<red><blue>x" gives "<blue>x".
    if (!TakeListTag(text, "<green>") && !TakeListTag(text, "<red>") && !TakeListTag(text, "<gray>"))
        TakeListTag(text, "<blue>");
    if (!TakeListTag(text, "<group>"))
        TakeListTag(text, "<subgroup>");
    if (HasListTag(text, "<line>") || HasListTag(text, "<proz>"))
        return CString();
    return text;
}

// Text without a leading number gives 0, and "12abc" gives 12. strtol saturates on overflow, so a
// huge number still ends at the limit.
int ParseListValue(const CString& text)
{
    long value = strtol(text, nullptr, 10);
    if (value > 1000000)
        value = 1000000;
    if (value < -1000000)
        value = -1000000;
    return static_cast<int>(value);
}

namespace {
void TakeProgress(CListCellMarkup& cell)
{
    if (TakeListTag(cell.m_strText, "<proz>")) {
        cell.m_bProgress = true;
        // The number must be read before the text is emptied; emptying it keeps the digits from
        // being drawn.
        cell.m_nValue = ParseListValue(cell.m_strText);
        cell.m_strText.Empty();
    }
}
}  // namespace

CListCellMarkup ParseReportCellMarkup(const CString& raw)
{
    CListCellMarkup cell;
    cell.m_strText = raw;
    cell.m_bBold = TakeListTag(cell.m_strText, "<b>");
    cell.m_bIndent = TakeListTag(cell.m_strText, "<tab>");
    if (TakeListTag(cell.m_strText, "<green>"))
        cell.m_nColor = kListColorGreen;
    else if (TakeListTag(cell.m_strText, "<red>"))
        cell.m_nColor = kListColorRed;
    else if (TakeListTag(cell.m_strText, "<blue>"))
        cell.m_nColor = kListColorBlue;
    else if (TakeListTag(cell.m_strText, "<icon>")) {
        cell.m_bIcons = true;
        cell.m_nValue = ParseListValue(cell.m_strText);
        cell.m_strText.Empty();
        return cell;
    }
    TakeProgress(cell);
    return cell;
}

CListCellMarkup ParseCheckListCellMarkup(const CString& raw)
{
    CListCellMarkup cell;
    cell.m_strText = raw;
    cell.m_bIndent = TakeListTag(cell.m_strText, "<tab>");
    // "<b>" is tried only without "<strike>", so "<strike><b>x" is struck through and keeps "<b>x"
    // as its text.
    if (TakeListTag(cell.m_strText, "<strike>"))
        cell.m_bStrike = true;
    else
        cell.m_bBold = TakeListTag(cell.m_strText, "<b>");
    if (TakeListTag(cell.m_strText, "<gray>"))
        cell.m_nColor = kListColorGray;
    else if (TakeListTag(cell.m_strText, "<red>"))
        cell.m_nColor = kListColorRed;
    else if (TakeListTag(cell.m_strText, "<green>"))
        cell.m_nColor = kListColorGreen;
    else if (TakeListTag(cell.m_strText, "<blue>"))
        cell.m_nColor = kListColorBlue;
    TakeProgress(cell);
    return cell;
}

CListCellMarkup ParsePrintCellMarkup(const CString& raw)
{
    CListCellMarkup cell;
    cell.m_strText = raw;
    cell.m_bBold = TakeListTag(cell.m_strText, "<b>");
    cell.m_bStrike = TakeListTag(cell.m_strText, "<strike>");
    cell.m_bIndent = TakeListTag(cell.m_strText, "<tab>");
    if (TakeListTag(cell.m_strText, "<green>"))
        cell.m_nColor = kListColorGreen;
    else if (TakeListTag(cell.m_strText, "<red>"))
        cell.m_nColor = kListColorRed;
    else if (TakeListTag(cell.m_strText, "<gray>"))
        cell.m_nColor = kListColorGray;
    else if (TakeListTag(cell.m_strText, "<blue>"))
        cell.m_nColor = kListColorBlue;
    TakeProgress(cell);
    return cell;
}

int GetProgressBarLength(int value, int width)
{
    int magnitude = value < 0 ? -value : value;
    // Multiplied in 64 bits, since 1000000 * 2970 does not fit a 32-bit int.
    long long length = static_cast<long long>(magnitude) * width / 100;
    if (length < 5)
        length = 5;
    // The upper limit comes after the minimum and wins in a narrow cell: width 6 gives 4, and
    // width 1 gives -1, returned as 0.
    if (length > width - 2)
        length = width - 2;
    return length < 0 ? 0 : static_cast<int>(length);
}

int GetCheckListProgressBarLength(int value, int width)
{
    int magnitude = value < 0 ? -value : value;
    if (magnitude < 1)
        magnitude = 1;
    // The limit also keeps the int product below small: 250 counts as 100 and fills the width,
    // while 0 counts as 1 and at width 200 gives 2, raised to 5.
    if (magnitude > 100)
        magnitude = 100;
    int length = magnitude * width / 100;
    return length < 5 ? 5 : length;
}

CListCellMarkup PlainListCell(const CString& raw)
{
    CListCellMarkup cell;
    cell.m_strText = raw;
    return cell;
}
