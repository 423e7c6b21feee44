#pragma once
// CColumnWnd: a one-line bar of up to 100 text cells lined up under the
// columns of a linked list (a sum line). The list keeps the cell count,
// widths, alignments, texts and its horizontal scroll offset in step; the
// bar only draws. Cell mark-up: a leading "<big>", "<h1>" anywhere (heading
// font), else a leading "<b>"; then a leading "<red>" or "<green>".

#include "fw/ctrls.h"
#include "ui/lists/listmodel.h"

const int kColumnWndCells = 100;

class CColumnWnd : public CButton {
public:
    CColumnWnd();

    COLORREF m_clrBack;
    COLORREF m_clrText;
    COLORREF m_clrLine;
    int m_nOffset = 0;
    int m_nCellWidth[kColumnWndCells] = {};
    UINT m_nCellFormat[kColumnWndCells] = {};
    CString m_strCell[kColumnWndCells];
    BOOL m_bCellColors[kColumnWndCells] = {};
    COLORREF m_clrCellText[kColumnWndCells];
    COLORREF m_clrCellBack[kColumnWndCells];
    int m_nCells = 0;
    BOOL m_bLineAtBottom = FALSE;
    int m_nFontSize = 90;
    int m_nHeadingSize = 110;
    int m_nBigSize = 100;

    // The stored text (mark-up included); empty outside 0..99.
    CString GetCellText(int nCell) const;
    // Places the bar under the list: list's left and width, top at the
    // list's bottom, in the parent's coordinates; own height kept.
    void AttachBelow(CWnd* pList);
    // The cells as the list's export and printing read them.
    CListSumLine GetSumLine() const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

// Cell count clamped to the cell arrays.
inline int ClampColumnWndCells(int count)
{
    return count < 0 ? 0 : (count > kColumnWndCells ? kColumnWndCells : count);
}
