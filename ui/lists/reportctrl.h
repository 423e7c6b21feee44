#pragma once
// CNewReportCtrl: an owner-drawn button showing a scrolling table of rows.
// Each row is one text of tab-separated cells with mark-up (ui/
// reportctrl_logic.h). Rows can be selected with the mouse or the arrow
// keys, "<link>" cells post the control's id to the parent when clicked,
// Enter posts a command to the frame, and a context menu can be attached.

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "ui/lists/reportctrl_logic.h"

class CNewReportCtrl : public CButton {
public:
    CNewReportCtrl();

    CStringArray m_rows;
    CMyDWordArray m_rowSelectable;
    CMyDWordArray m_columnColors;
    CUIntArray m_columnKinds;
    CUIntArray m_rowHeights;
    CUIntArray m_colWidths;
    COLORREF m_clrBack = 0xFFFFFF;
    COLORREF m_clrText = 0x1E1E1E;
    COLORREF m_clrLine = 0xA0A0A0;
    COLORREF m_clrSelFrame = 0xE1D2B4;
    COLORREF m_clrSelFill = 0xFFF0E6;
    UINT m_nMenuId = 0;
    BOOL m_bOwnerDrawMenu = FALSE;
    UINT m_nEnterCommand = 0;
    HCURSOR m_hCursor;
    CRectArray m_linkRects;
    int m_nSelectedRow = -1;
    int m_nFontSize = 100;
    int m_nTopRow = 0;
    int m_nMaxTopRow = 0;
    int m_nRowHeight = 0;
    int m_nStretchColumn = 0;
    int m_nStretchPercent = 75;
    int m_nClickedLink = -1;

    // Lays the rows out at the client width and repaints at once; the owner
    // calls it after changing m_rows.
    void Relayout();
    // The row under a client point when it can be selected, else -1.
    int GetRowAt(POINT client) const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void Layout();
    void UpdateScrollBar();
    void SetTopRow(int row);
    void ScrollIntoView(int row);
    bool IsSelectable(int row) const;
    void SelectRow(int row);
    int LinkAt(POINT client) const;
    // The context menu resource (a test may build one in memory).
    virtual HMENU LoadContextMenu(UINT menuId);
    void DrawRow(CDC* dc, int row, int top, int left, int right, CFont* fonts);

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    void OnSize(UINT type, int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<int> Heights() const;
    int ContentHeight() const;
};
