#pragma once
// The rows and columns behind the kit's report lists: cell texts, item data,
// images and check states of each row, and per column the title, alignment
// and sort kind. The list windows keep their cells here; sorting, fitting,
// export and printing read it without a window.
//
// Invariants: every row has one item data value, image and check state;
// a row's cell array may be shorter than the column count (missing cells
// read empty). Rows and columns are indexed from 0; an index outside reads
// as empty and writes nothing.

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

// Column alignment, the list view's LVCFMT values.
const int kListFormatLeft = 0;
const int kListFormatRight = 1;
const int kListFormatCenter = 2;

// DrawText flags used by the list's printout and sum line.
const UINT kListDtLeft = 0x0;
const UINT kListDtCenter = 0x1;
const UINT kListDtRight = 0x2;
const UINT kListDtVCenter = 0x4;
const UINT kListDtBottom = 0x8;
const UINT kListDtSingleLine = 0x20;
const UINT kListDtNoPrefix = 0x800;

struct CListColumn {
    CString m_strTitle;
    int m_nFormat = kListFormatLeft;
    int m_nSortKind = 0;
    COLORREF m_crBack = 0xFFFFFF;  // the check list's column background
    COLORREF m_crText = 0x1E1E1E;  // and text colour
};

struct CListRow {
    std::vector<CString> m_cells;
    LPARAM m_nData = 0;
    int m_nImage = -1;
    int m_nCheck = 0;
};

// The one line of texts of a linked column window (a sum line), aligned
// under the columns; formats are DrawText alignments.
struct CListSumLine {
    std::vector<CString> m_texts;
    std::vector<UINT> m_formats;

    CString GetText(int column) const;
    UINT GetFormat(int column) const;
};

class CListModel {
public:
    // Surplus columns are dropped from the end, missing ones appended empty;
    // every sort kind becomes 0.
    void SetColumnCount(int count);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // FALSE for a column outside the count.
    BOOL DefineColumn(int column, const char* title, int format, int sortKind);
    // Colours of the check list's column; FALSE for a column outside the
    // count (every column has its own, however many there are).
    BOOL SetColumnColors(int column, COLORREF back, COLORREF text);
    // An empty column for an index outside.
    const CListColumn& GetColumn(int column) const;

    // Inserts at position, or at the end for -1 or a position beyond it;
    // returns the new index.
    int AddItem(const char* text, int image = -1, int position = -1);
    BOOL SetCellText(int item, int subItem, const char* text);
    // The whole raw text; empty outside the rows.
    CString GetCellText(int item, int subItem) const;
    const CString& GetCellRef(int item, int subItem) const;
    // Whether the row has a cell at subItem (set, or below a set one).
    bool HasCell(int item, int subItem) const;
    // The text shown: the raw text, with mark-up taken off when m_bMarkup.
    CString GetDisplayText(int item, int subItem) const;
    BOOL DeleteItem(int item);
    void DeleteAllItems() { m_rows.clear(); }
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    void Reserve(int rows) { m_rows.reserve(static_cast<size_t>(rows > 0 ? rows : 0)); }

    void SetItemData(int item, LPARAM data);
    LPARAM GetItemData(int item) const;
    // -1 when the item does not exist.
    int GetItemImage(int item) const;
    void SetCheck(int item, int state);
    int GetCheck(int item) const;

    // Reorders the rows by the display texts of a column and its sort kind;
    // equal keys by position when tieByPosition (mirrored for descending
    // kinds), else they keep their order. Without columns the first cells
    // are compared case-insensitively. A column outside the count does
    // nothing.
    void SortByColumn(int column, BOOL tieByPosition = TRUE);
    // The order SortByColumn applies (old index of each new position); an
    // empty order for a column outside the count.
    std::vector<int> ComputeSortOrder(int column, BOOL tieByPosition = TRUE) const;
    // Moves the rows: new row i is old row order[i]; order must be a
    // permutation of the row indexes, else nothing moves.
    BOOL ApplyOrder(const std::vector<int>& order);

    // Cells carry the row and cell mark-up of the owner-drawn lists; off,
    // every cell is plain text (shown, sorted, sized and printed as it is).
    BOOL m_bMarkup = FALSE;

private:
    bool IsRow(int item) const { return item >= 0 && item < GetItemCount(); }

    std::vector<CListColumn> m_columns;
    std::vector<CListRow> m_rows;
};
