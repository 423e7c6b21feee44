#pragma once
// CListCellStore: the cells of the owner-data list. One text array per
// column, one entry per row in each per-row array, and the display order
// (entry p is the row shown at position p). The list view itself holds only
// the row count; every read goes through a position mapped by m_order.
//
// Invariants kept by every call that changes the store: each column holds
// one text per row, each per-row array one entry per row, m_order each row
// once. Readers are bounds-checked all the same: a row or column outside
// the arrays reads as an empty text or 0.

#include <memory>
#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

// Row state word.
enum : DWORD {
    LIST6_BOLD = 0x1,
    LIST6_STRIKE = 0x2,
    LIST6_COLOR_MASK = 0x3C,  // text colour index << 2
    LIST6_CHECK_MASK = 0xC0,  // check state << 6
    LIST6_INDENT = 0x100,
};

// Text colour index k of a state word (bits 2-5).
inline int List6ColorIndex(DWORD state) { return static_cast<int>((state & LIST6_COLOR_MASK) >> 2); }
inline int List6CheckState(DWORD state) { return static_cast<int>((state & LIST6_CHECK_MASK) >> 6); }
inline DWORD List6WithCheck(DWORD state, int check)
{
    check = check < 0 ? 0 : (check > 2 ? 2 : check);
    return (state & ~static_cast<DWORD>(LIST6_CHECK_MASK)) | (static_cast<DWORD>(check) << 6);
}
// The text colour of index k: 1-5 from the table, above 5 the last entry;
// 0 has none (returns false).
bool GetList6TextColor(int index, COLORREF* color);
// The colour tag of a cell: the first of "<red>" (1), "<gray>" (3),
// "<green>" (2) found anywhere; every occurrence of that tag is removed.
// 0 and the text unchanged when it has none.
int TakeList6ColorTag(CString& text);
// A rating cell: the count from its first character (atoi), which is then
// removed. An empty text gives 0 and stays empty.
int TakeList6Rating(CString& text);
// Next check state of a click: 0 -> 1 -> 2 -> 0 in three-state mode, else a
// toggle between 0 and 1.
int NextList6CheckState(int state, bool threeStates);

class CListCellStore {
public:
    CListCellStore() = default;
    ~CListCellStore() { Clear(); }
    CListCellStore(const CListCellStore&) = delete;
    CListCellStore& operator=(const CListCellStore&) = delete;

    // Drops every row and column.
    void Clear();
    // Drops the rows, keeps the columns.
    void ClearRows();
    // Columns added or removed at the end; new columns get an empty text for
    // each row.
    void SetColumnCount(int count);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_rowStates.GetSize()); }
    // Rows shown (the order's size).
    int GetShownCount() const { return static_cast<int>(m_order.GetSize()); }

    // Appends a row with its first column's text; the other columns empty.
    // It is shown at the end. Returns the row.
    int AddRow(const char* text, int image = -1, DWORD state = 0);
    // FALSE for a row or column outside the store.
    BOOL SetText(int row, int column, const char* text);
    BOOL SetRowImage(int row, int image);
    BOOL SetRowImage2(int row, int image);
    BOOL SetRowColor(int row, COLORREF color);
    BOOL SetRowKey(int row, ULONGLONG key);
    BOOL SetState(int row, DWORD state);

    // The row shown at a position; -1 outside the order.
    int RowAt(int position) const;
    const CString& GetText(int row, int column) const;
    // Image index (-1 = none) of the first and of the second image column.
    int GetRowImage(int row) const { return static_cast<int>(ValueAt(m_rowImages, row)) - 1; }
    int GetRowImage2(int row) const { return static_cast<int>(ValueAt(m_rowImages2, row)) - 1; }
    COLORREF GetRowColor(int row) const { return ValueAt(m_rowColors, row); }
    ULONGLONG GetRowKey(int row) const { return ValueAt(m_rowKeys, row); }
    DWORD GetState(int row) const { return ValueAt(m_rowStates, row); }

    // Reorders the display by one column's texts and sort kind; the keyed
    // mode breaks ties by the row keys. FALSE for a column outside.
    BOOL Sort(int column, int kind, bool byRowKeys);
    // The first position from start on whose text in column begins with
    // prefix (case-insensitive); -1 when none or out of range.
    int FindText(const char* prefix, int column, int start) const;

private:
    template <class T>
    static T ValueAt(const CFwArray<T>& values, int row)
    {
        return row >= 0 && row < values.GetSize() ? values[row] : T();
    }
    template <class T>
    static BOOL SetValue(CFwArray<T>& values, int row, T value)
    {
        if (row < 0 || row >= values.GetSize())
            return FALSE;
        values[row] = value;
        return TRUE;
    }

    std::vector<std::unique_ptr<CStringArray>> m_columns;
    CFwArray<unsigned int> m_rowImages;
    CFwArray<unsigned int> m_rowImages2;
    CFwArray<COLORREF> m_rowColors;
    CFwArray<ULONGLONG> m_rowKeys;
    CFwArray<DWORD> m_rowStates;
    CDWordArray m_order;
};
