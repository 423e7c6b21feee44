/*
 * Paints the bar's cells into an off-screen bitmap and copies it to the screen in one go, which
 * avoids flicker and is why background erasing is switched off. Whoever fills the public arrays
 * sets the cell count, widths and scroll offset; painting and the sum line for export read them
 * afresh on each call and clamp the count to the arrays.
 */
#include "ui/lists/columnwnd.h"

#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/lists/listmarkup.h"
#include "ui/core/theme.h"

BEGIN_MESSAGE_MAP(CColumnWnd, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CColumnWnd::CColumnWnd()
    : m_clrBack(GetThemeColor(THEME_COLUMNBAR_BACK)), m_clrText(GetThemeColor(THEME_COLUMNBAR_TEXT)), m_clrLine(GetThemeColor(THEME_COLUMNBAR_LINE))
{
    // These are copies: a later change of the bar's own colours doesn't reach them. A cell uses
    // its pair only while its m_bCellColors flag is set.
    for (int i = 0; i < kColumnWndCells; ++i) {
        m_clrCellText[i] = m_clrText;
        m_clrCellBack[i] = m_clrBack;
    }
}

CString CColumnWnd::GetCellText(int nCell) const
{
    // The limit is the array size, not m_nCells, so a text stored beyond the current count can
    // still be read.
    if (nCell < 0 || nCell >= kColumnWndCells)
        return CString();
    return m_strCell[nCell];
}

CListSumLine CColumnWnd::GetSumLine() const
{
    CListSumLine line;
    const int cells = ClampColumnWndCells(m_nCells);
    for (int i = 0; i < cells; ++i) {
        line.m_texts.push_back(m_strCell[i]);
        line.m_formats.push_back(m_nCellFormat[i]);
    }
    return line;
}

void CColumnWnd::AttachBelow(CWnd* pList)
{
    if (!pList || !pList->m_hWnd || !m_hWnd)
        return;
    RECT list = {};
    RECT own = {};
    pList->GetWindowRect(&list);
    GetWindowRect(&own);
    // A child window is positioned in its parent's client coordinates, so the list's screen
    // rectangle is converted before use.
    HWND parent = ::GetParent(m_hWnd);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&list), 2);
    SetWindowPos(nullptr, list.left, list.bottom, list.right - list.left, own.bottom - own.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CColumnWnd::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client = {};
    GetClientRect(&client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0)
        return;
    CDC* target = CDC::FromHandle(dis->hDC);
    CBitmapDC dc(target, width, height);
    dc.FillSolidRect(&client, m_clrBack);

    const CString face = GetUIFontName();
    CXFont normal, big, heading, bold, bigBold;
    normal.CreatePointFont(m_nFontSize, face);
    big.CreatePointFont(m_nBigSize, face);
    heading.CreatePointFont(m_nHeadingSize, face);
    bold.CreateBoldPointFont(m_nFontSize, face);
    bigBold.CreateBoldPointFont(m_nBigSize, face);

    const int cells = ClampColumnWndCells(m_nCells);
    if (cells > 0) {
        // The stock font steps in when the normal one could not be created, so that the inset
        // below is measured with a usable font.
        CDCSelect baseFont(dc, normal.GetSafeHandle() ? (HGDIOBJ)normal.GetSafeHandle()
                                                      : ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE a = {};
        ::GetTextExtentPoint32A(dc, "a", 1, &a);
        const int inset = a.cx;
        dc.SetBkMode(TRANSPARENT);
        int x = 0;
        for (int i = 0; i < cells; ++i) {
            const int span = m_nCellWidth[i] > 0 ? m_nCellWidth[i] : 0;
            // Each cell is followed by one free pixel. Widths 50 and 80 at offset 20 give -20..30
            // and 31..111. A negative width counts as 0 but still takes that pixel.
            RECT cell = {x - m_nOffset, 0, x + span - m_nOffset, height};
            // Advanced before the visibility test, so that a skipped cell still pushes the later
            // ones to their places.
            x += span + 1;
            RECT box = {cell.left + inset, 0, cell.right - inset, height};
            if (box.right <= 0 || box.left >= width)
                continue;
            COLORREF text = m_clrText;
            if (m_bCellColors[i]) {
                dc.FillSolidRect(&cell, m_clrCellBack[i]);
                dc.SetBkMode(OPAQUE);
                dc.SetBkColor(m_clrCellBack[i]);
                text = m_clrCellText[i];
            }
            // Tags are taken from a copy, so the stored text keeps its mark-up for the next paint
            // and for export.
            CString s = m_strCell[i];
            const bool bigSize = TakeListTag(s, "<big>");
            HFONT font = bigSize ? big : normal;
            // A heading overrides the big size and the bold test is then not made. "<big><b>"
            // gives the bold big font.
            if (s.Find("<h1>") >= 0) {
                s.Replace("<h1>", "");
                font = heading;
            } else if (TakeListTag(s, "<b>")) {
                font = bigSize ? bigBold : bold;
            }
            if (TakeListTag(s, "<red>"))
                text = 0x0000C0;
            if (TakeListTag(s, "<green>"))
                text = 0x007800;
            CDCSelect cellFont(dc, font);
            dc.SetTextColor(text);
            // Only the centre and right bits of the format are let through; neither means left. An
            // ampersand is drawn as a character.
            dc.DrawText(s, &box, (m_nCellFormat[i] & (DT_CENTER | DT_RIGHT)) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            // Undoes the opaque mode of a coloured cell before the next cell is drawn.
            dc.SetBkMode(TRANSPARENT);
        }
    }
    // Drawn after the cells, so that a cell's own background can't cover it.
    const int lineY = m_bLineAtBottom ? height - 1 : 0;
    dc.FillSolidRect(0, lineY, width, 1, m_clrLine);
    dc.Draw(target, 0, 0);
}
