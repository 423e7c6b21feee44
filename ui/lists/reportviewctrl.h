#pragma once
// CReportCtrl: a read-only, scrolling view of text lines, owner-drawn on a
// subclassed dialog button. A tab splits a line into table cells; tags
// change a cell's size, weight and colour or make it a rule
// (ui/lists/reportviewlayout.h). The manual page shows the update notes in
// it; the same lines print through print/reportviewprint.h.

#include <vector>

#include "fw/array.h"
#include "fw/ctrls.h"
#include "fw/msgmap.h"
#include "ui/lists/reportviewlayout.h"

class CReportCtrl : public CButton {
public:
    CReportCtrl();

    COLORREF m_clrBackground = RGB(255, 255, 255);
    COLORREF m_clrText = RGB(30, 30, 30);
    COLORREF m_clrRule = RGB(160, 160, 160);
    std::vector<COLORREF> m_columnColors;
    COLORREF m_clrHighlightFrame = RGB(180, 210, 225);
    COLORREF m_clrHighlightFill = RGB(230, 240, 255);
    UINT m_nMenuId = 0;
    BOOL m_bOwnerDrawMenu = FALSE;
    UINT m_nEnterCommand = 0;
    std::vector<int> m_selectable;
    CStringArray m_lines;
    std::vector<int> m_rowHeights;  // empty: layout needed
    std::vector<int> m_columnWidths;
    std::vector<UINT> m_alignments;  // DrawText flags per column
    int m_nSelected = -1;
    int m_nFontSize = 100;  // tenths of a point
    int m_nFirstVisible = 0;
    int m_nScrollMax = 0;
    int m_nLineHeight = 0;
    int m_nStretchColumn = -1;
    int m_nFillShare = 75;

    // Replaces the content by the file's lines (ANSI, UTF-8 or UTF-16 by
    // its byte-order mark); FALSE, and an empty view, when it cannot be
    // opened.
    BOOL LoadFile(const char* fileName);
    void Refresh();
    // The lines and settings a printout of the view takes.
    CReportViewContent PrintContent() const;
    // The line under a client point when it can be selected, else -1.
    int LineAt(POINT point) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* dc);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

protected:
    // The context menu resource (a test may build one in memory).
    virtual HMENU LoadContextMenu(UINT menuId);

private:
    void Layout(HDC dc, int width);
    void UpdateScrollRange();
    void SetFirstVisible(int line);
    void DrawLine(HDC dc, int line, int top, int left);
    CReportViewLayout m_layout;
    int m_nCharWidth = 0;
    int m_nScrollBarMax = -1;
};
