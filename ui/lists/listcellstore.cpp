/*
 * Keeps the list's cells in parallel arrays, one per column and several per row, and changes them
 * in step so that a row index means the same row in each. Rows are only appended, so an index
 * stays valid until ClearRows or Clear. Sorting moves no cell: Sort refills m_order, and FindText
 * turns each position into a row with RowAt before it reads a text. The free functions at the top
 * take mark-up out of a cell's text and work out colour and check values.
 */
#include "ui/lists/listcellstore.h"

#include <cstdlib>
#include <cstring>

#include "base/columnsort.h"
#include "fw/casemap.h"

namespace {

// Entry 0 is never chosen: index 0 means "no colour".
const COLORREF kTextColors[] = {0x141414, 0x0000A4, 0x209000, 0x6E6E6E, 0x902000, 0x830E5D};
const int kLastTextColor = 5;

struct ColorTag {
    const char* tag;
    int index;
};
// The order here decides, not the place in the text: a cell holding a green tag and then a red one
// gives 1 and keeps its green tag.
const ColorTag kColorTags[] = {{"<red>", 1}, {"<gray>", 3}, {"<green>", 2}};

const CString& EmptyText()
{
    // Static, so that the reference GetText returns for a cell outside the store stays valid after
    // the call.
    static const CString empty;
    return empty;
}

}  // namespace

// The four colour bits of a state word can hold up to 15, so 6 to 15 are cut to 5 to stay inside
// the table. On false, color is left unwritten.
bool GetList6TextColor(int index, COLORREF* color)
{
    if (index <= 0)
        return false;
    *color = kTextColors[index > kLastTextColor ? kLastTextColor : index];
    return true;
}

int TakeList6ColorTag(CString& text)
{
    for (const ColorTag& t : kColorTags) {
        if (text.Find(t.tag) >= 0) {
            text.Replace(t.tag, "");
            return t.index;
        }
    }
    return 0;
}

int TakeList6Rating(CString& text)
{
    if (text.IsEmpty())
        return 0;
    // Only one character goes to atoi, which would otherwise read on: "45" gives 4 and leaves "5".
    // A character that is no digit gives 0 and is removed too.
    const char first[2] = {text[0], 0};
    text = text.Mid(1);
    return atoi(first);
}

int NextList6CheckState(int state, bool threeStates)
{
    // A negative state restarts at 0 here, while the toggle below sends every nonzero state to 0.
    if (threeStates)
        return state >= 2 || state < 0 ? 0 : state + 1;
    return state == 0 ? 1 : 0;
}

void CListCellStore::Clear()
{
    m_columns.clear();
    ClearRows();
}

void CListCellStore::ClearRows()
{
    for (auto& column : m_columns)
        column->RemoveAll();
    m_rowImages.RemoveAll();
    m_rowImages2.RemoveAll();
    m_rowColors.RemoveAll();
    m_rowKeys.RemoveAll();
    m_rowStates.RemoveAll();
    m_order.RemoveAll();
}

void CListCellStore::SetColumnCount(int count)
{
    if (count < 0)
        count = 0;
    while (static_cast<int>(m_columns.size()) > count)
        m_columns.pop_back();
    while (static_cast<int>(m_columns.size()) < count) {
        m_columns.push_back(std::make_unique<CStringArray>());
        // Rows that already exist need an entry in the new column, or AddRow would append its text
        // below the row's index.
        m_columns.back()->SetSize(GetRowCount());
    }
}

int CListCellStore::AddRow(const char* text, int image, DWORD state)
{
    const int row = GetRowCount();
    if (m_columns.empty())
        SetColumnCount(1);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->Add(i == 0 ? CString(text ? text : "") : CString());
    // Stored one higher, so that 0 can mean no image: 4 is stored as 5, and -1 or less as 0, which
    // GetRowImage reads back as -1.
    m_rowImages.Add(static_cast<unsigned int>(image + 1 > 0 ? image + 1 : 0));
    m_rowImages2.Add(0);
    m_rowColors.Add(0);
    m_rowKeys.Add(0);
    m_rowStates.Add(state);
    // The new row goes last even in a sorted list and stays there until the next Sort.
    m_order.Add(static_cast<DWORD>(row));
    return row;
}

BOOL CListCellStore::SetText(int row, int column, const char* text)
{
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    return SetValue(*m_columns[column], row, CString(text ? text : ""));
}

BOOL CListCellStore::SetRowImage(int row, int image)
{
    return SetValue(m_rowImages, row, static_cast<unsigned int>(image + 1 > 0 ? image + 1 : 0));
}

BOOL CListCellStore::SetRowImage2(int row, int image)
{
    return SetValue(m_rowImages2, row, static_cast<unsigned int>(image + 1 > 0 ? image + 1 : 0));
}

BOOL CListCellStore::SetRowColor(int row, COLORREF color) { return SetValue(m_rowColors, row, color); }
BOOL CListCellStore::SetRowKey(int row, ULONGLONG key) { return SetValue(m_rowKeys, row, key); }
BOOL CListCellStore::SetState(int row, DWORD state) { return SetValue(m_rowStates, row, state); }

int CListCellStore::RowAt(int position) const
{
    if (position < 0 || position >= m_order.GetSize())
        return -1;
    return static_cast<int>(m_order[position]);
}

const CString& CListCellStore::GetText(int row, int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return EmptyText();
    const CStringArray& texts = *m_columns[column];
    return row >= 0 && row < texts.GetSize() ? texts[row] : EmptyText();
}

BOOL CListCellStore::Sort(int column, int kind, bool byRowKeys)
{
    // Checked before m_order is emptied, so a bad column leaves the shown order as it was.
    if (column < 0 || column >= GetColumnCount())
        return FALSE;
    const CStringArray& texts = *m_columns[column];
    m_order.RemoveAll();
    if (byRowKeys)
        SortColumnByKindKeyed(texts, kind, m_rowKeys.GetData(), static_cast<int>(m_rowKeys.GetSize()), m_order);
    else
        SortColumnByKind(texts, kind, m_order);
    return TRUE;
}

int CListCellStore::FindText(const char* prefix, int column, int start) const
{
    if (!prefix || column < 0 || column >= GetColumnCount() || start < 0)
        return -1;
    const size_t length = strlen(prefix);
    // start is a display position, not a row. An empty prefix matches at start itself if a row is
    // shown there.
    for (int p = start; p < GetShownCount(); ++p) {
        const CString& text = GetText(RowAt(p), column);
        if (static_cast<size_t>(text.GetLength()) < length)
            continue;
        size_t i = 0;
        for (; i < length; ++i) {
            if (Cp1252ToLower(static_cast<unsigned char>(text[static_cast<int>(i)])) !=
                Cp1252ToLower(static_cast<unsigned char>(prefix[i])))
                break;
        }
        if (i == length)
            return p;
    }
    return -1;
}
