/*
 * Paints the table, keeps its scroll position and selection, and answers the mouse and keyboard.
 * Layout measures the fonts and stores row heights and column widths, which painting, hit testing
 * and scrolling then share. DrawItem paints the visible rows into a bitmap, and DrawRow records
 * the link rectangles that later mouse messages are tested against. Scrolling and selecting go
 * through SetTopRow and SelectRow, which repaint before they return. A resize only empties the
 * heights, and the next paint lays out again.
 */
#include "ui/lists/reportctrl.h"

#include <algorithm>

#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/lists/newlistctrl2.h"
#include "ui/core/theme.h"

namespace {
// Painting and hit testing both start from these insets, so a change moves the rows and their
// click areas together.
const int kInsetX = 20;
const int kInsetY = 15;

// Goes up to the top-level window, however deeply the control is nested in child dialogs.
HWND FrameOf(HWND wnd)
{
    return ::GetAncestor(wnd, GA_ROOT);
}

// Fonts of one paint: normal, bold, heading, heading bold, small, small bold.
enum {
    // The order matters: each bold font follows its plain one, so DrawRow adds 1 for bold and
    // DrawItem makes the odd entries bold.
    kFontNormal,
    kFontBold,
    kFontHeading,
    kFontHeadingBold,
    kFontSmall,
    kFontSmallBold,
    kFontCount
};
}  // namespace

BEGIN_MESSAGE_MAP(CNewReportCtrl, CButton)
    // void OnVScroll(UINT, UINT, CScrollBar*)
    ON_WM_VSCROLL()
    // BOOL OnMouseWheel(UINT, short, CPoint)
    ON_WM_MOUSEWHEEL()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnRButtonDown(UINT, CPoint)
    ON_WM_RBUTTONDOWN()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewReportCtrl::CNewReportCtrl() : m_hCursor(GetKitHandCursor())
{
}

// Copies the heights into the signed form the layout functions take. The result is empty between a
// resize and the next layout.
std::vector<int> CNewReportCtrl::Heights() const
{
    std::vector<int> heights;
    for (INT_PTR i = 0; i < m_rowHeights.GetSize(); ++i)
        heights.push_back(static_cast<int>(m_rowHeights[i]));
    return heights;
}

// The height between the top and bottom insets: a client height of 300 leaves 270. It never goes
// below 0.
int CNewReportCtrl::ContentHeight() const
{
    RECT client = {};
    GetClientRect(&client);
    return std::max<int>(0, client.bottom - 2 * kInsetY);
}

// Measures on a screen DC, so it also works outside a paint. The heading size of m_nFontSize + 20
// must stay the one DrawItem uses, or headings would not fit the heights computed here.
void CNewReportCtrl::Layout()
{
    RECT client = {};
    GetClientRect(&client);
    const CString face = GetUIFontName();
    CXFont cell, heading;
    cell.CreatePointFont(m_nFontSize, face);
    heading.CreatePointFont(m_nFontSize + 20, face);
    HDC dc = ::GetDC(nullptr);
    CReportMetrics m;
    TEXTMETRICA tm = {};
    {
        // If the font could not be made, the stock GUI font still gives usable metrics.
        CDCSelect selectCell(dc, cell.GetSafeHandle() ? (HGDIOBJ)cell.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
        ::GetTextMetricsA(dc, &tm);
        SIZE zero = {};
        ::GetTextExtentPoint32A(dc, "0", 1, &zero);
        m.m_nZeroWidth = zero.cx;
        m.m_nZeroHeight = zero.cy;
        m.m_nCellHeight = tm.tmHeight;
        m.m_nLeading = tm.tmExternalLeading;
        // Without a heading font the heading is measured in the cells' font.
        CDCSelect selectHeading(dc, heading.GetSafeHandle());
        ::GetTextMetricsA(dc, &tm);
        m.m_nHeadingHeight = tm.tmHeight;
    }
    ::ReleaseDC(nullptr, dc);

    std::vector<CString> rows;
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        rows.push_back(m_rows[i]);
    std::vector<UINT> kinds;
    for (INT_PTR i = 0; i < m_columnKinds.GetSize(); ++i)
        kinds.push_back(m_columnKinds[i]);
    CReportLayout layout =
        LayoutReport(rows, kinds, client.right - 25, m_nStretchColumn, m_nStretchPercent, m);
    m_nRowHeight = layout.m_nRowHeight;
    // One height is stored per row; DrawItem takes equal counts as the sign that the layout is
    // current.
    m_rowHeights.RemoveAll();
    for (int h : layout.m_rowHeights)
        m_rowHeights.Add(static_cast<UINT>(h));
    m_colWidths.RemoveAll();
    for (int w : layout.m_colWidths)
        m_colWidths.Add(static_cast<UINT>(w));
    // Must come after the heights are stored, because the scroll range is computed from them.
    UpdateScrollBar();
}

void CNewReportCtrl::UpdateScrollBar()
{
    // The last rows must be reachable: the range is the top row that shows
    // the last row whole, from the real row heights.
    m_nMaxTopRow = ComputeReportMaxTopRow(Heights(), ContentHeight());
    // Fewer rows or a taller window can leave the old top row past the new end.
    m_nTopRow = std::min(std::max(m_nTopRow, 0), m_nMaxTopRow);
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    // With a page of 1 the thumb can reach nMax itself, which is the last useful top row. When
    // everything fits, the range is empty.
    info.nMax = m_nMaxTopRow > 0 ? m_nMaxTopRow : 0;
    info.nPage = m_nMaxTopRow > 0 ? 1 : 0;
    info.nPos = m_nTopRow;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

// Needed even when the number of rows is unchanged, since DrawItem compares only the counts. The
// selection keeps its index, whatever row now stands there.
void CNewReportCtrl::Relayout()
{
    Layout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Accepts any index, including the -1 of a missed hit test. A row without an entry in
// m_rowSelectable cannot be selected, so an empty array makes no row selectable.
bool CNewReportCtrl::IsSelectable(int row) const
{
    return row >= 0 && row < m_rowSelectable.GetSize() && row < m_rows.GetSize() && m_rowSelectable[row] != 0;
}

// The side insets belong to no row: in a client width of 400 only x from 20 to 379 can hit.
int CNewReportCtrl::GetRowAt(POINT client) const
{
    RECT rc = {};
    GetClientRect(&rc);
    if (client.x < kInsetX || client.x >= rc.right - kInsetX)
        return -1;
    const int row = FindReportRow(Heights(), m_nTopRow, kInsetY, client.y);
    return IsSelectable(row) ? row : -1;
}

// The index counts the links of the last paint, from top to bottom and left to right. Links
// scrolled out of view are not counted, so the same link can have another index after scrolling.
int CNewReportCtrl::LinkAt(POINT client) const
{
    return m_linkRects.HitTest(client.x, client.y);
}

// Does not test whether the row is selectable; callers pass a checked row, or -1 to clear the
// selection.
void CNewReportCtrl::SelectRow(int row)
{
    if (row == m_nSelectedRow)
        return;
    m_nSelectedRow = row;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Clamps the row, so callers may pass one before the first or past the last. The position is
// stored before the repaint because DrawItem reads it.
void CNewReportCtrl::SetTopRow(int row)
{
    row = std::min(std::max(row, 0), m_nMaxTopRow);
    if (row == m_nTopRow)
        return;
    m_nTopRow = row;
    SetScrollPos(SB_VERT, row, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Scrolls no further than needed. With six rows of 20, a content height of 50 and top row 0,
// showing row 3 tries bottoms of 80, 60 and 40 and stops at top row 2.
void CNewReportCtrl::ScrollIntoView(int row)
{
    if (row < m_nTopRow) {
        SetTopRow(row);
        return;
    }
    const std::vector<int> heights = Heights();
    int top = m_nTopRow;
    auto bottomOf = [&](int first) {
        int y = 0;
        for (int i = first; i <= row && i < static_cast<int>(heights.size()); ++i)
            y += heights[static_cast<size_t>(i)];
        return y;
    };
    while (top < m_nMaxTopRow && bottomOf(top) > ContentHeight())
        ++top;
    SetTopRow(top);
}

// Takes the keys before dialog navigation can use the arrows to move the focus. TRUE means the
// message is consumed and goes no further.
BOOL CNewReportCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd)
        return CButton::PreTranslateMessage(msg);
    const int rows = static_cast<int>(m_rows.GetSize());
    switch (msg->wParam) {
    case VK_UP: {
        if (m_nSelectedRow <= 0)
            return TRUE;
        int row = m_nSelectedRow - 1;
        while (row >= 0 && !IsSelectable(row))
            --row;
        if (row >= 0) {
            SelectRow(row);
            ScrollIntoView(row);
        } else {
            // With no selectable row above, the view scrolls one row so that headings up there can
            // still be reached.
            SetTopRow(m_nTopRow - 1);
        }
        return TRUE;
    }
    case VK_DOWN: {
        if (m_nSelectedRow >= rows - 1 && m_nSelectedRow >= 0)
            return TRUE;
        // Without a selection the search starts at row 0; if rows 0 and 1 are headings, row 2 is
        // selected.
        int row = m_nSelectedRow < 0 ? 0 : m_nSelectedRow + 1;
        while (row < rows && !IsSelectable(row))
            ++row;
        if (row < rows) {
            SelectRow(row);
            ScrollIntoView(row);
        } else {
            SetTopRow(m_nTopRow + 1);
        }
        return TRUE;
    }
    // Without a command, Enter is left to the base class.
    case VK_RETURN:
        if (!m_nEnterCommand)
            break;
        ::PostMessageA(FrameOf(m_hWnd), WM_COMMAND, m_nEnterCommand, 0);
        return TRUE;
    default:
        break;
    }
    return CButton::PreTranslateMessage(msg);
}

void CNewReportCtrl::OnVScroll(UINT code, UINT, CScrollBar*)
{
    // The thumb position is read from the scroll info because the message carries only 16 bits of
    // it.
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    switch (code) {
    case SB_LINEUP: SetTopRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: SetTopRow(m_nTopRow + 1); break;
    // A page is a fixed step of three rows, whatever the height of the view.
    case SB_PAGEUP: SetTopRow(m_nTopRow - 3); break;
    case SB_PAGEDOWN: SetTopRow(m_nTopRow + 3); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopRow(info.nTrackPos); break;
    default: break;
    }
}

BOOL CNewReportCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    // Turning the wheel forward gives a positive delta and must lower the top row: 120 moves by
    // -1, -240 by +2.
    SetTopRow(m_nTopRow + delta / -120);
    return TRUE;
}

// The layout waits for the next paint, where DrawItem finds the counts unequal.
void CNewReportCtrl::OnSize(UINT, int, int)
{
    Default();
    m_rowHeights.RemoveAll();
}

// Links are tested first, so clicking one leaves the selection as it is. A click on no selectable
// row clears it.
void CNewReportCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int link = LinkAt(point);
    if (link >= 0) {
        // Stored before the message is posted, so the parent can read which link was hit when the
        // command arrives.
        m_nClickedLink = link;
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
        ::SetCursor(m_hCursor);
        return;
    }
    SelectRow(GetRowAt(point));
    // The button's own handling takes the focus, which the arrow keys need.
    Default();
}

HMENU CNewReportCtrl::LoadContextMenu(UINT menuId)
{
    // A null module name means the executable, so the menu must be among its resources and not in
    // a DLL.
    return ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
}

void CNewReportCtrl::OnRButtonDown(UINT, CPoint point)
{
    // Selecting first repaints the row under the pointer before the menu opens, so the user sees
    // what the menu applies to.
    SelectRow(GetRowAt(point));
    CMenu menu;
    if (m_nMenuId && menu.Attach(LoadContextMenu(m_nMenuId)))
        TrackReportContextMenu(this, menu.m_hMenu, m_bOwnerDrawMenu);
}

void CNewReportCtrl::OnMouseMove(UINT, CPoint point)
{
    // Windows sets the cursor anew as the mouse moves, so the hand must be set on each move over a
    // link.
    if (LinkAt(point) >= 0)
        ::SetCursor(m_hCursor);
    Default();
}

// Paints in layers: background, column colours, selection, then cells. All of it goes to a bitmap
// that is copied once at the end, which avoids flicker.
void CNewReportCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (m_rowHeights.GetSize() != m_rows.GetSize())
        Layout();
    RECT client = {};
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    CDC* target = CDC::FromHandle(dis->hDC);
    CBitmapDC dc(target, client.right, client.bottom);
    dc.FillSolidRect(&client, m_clrBack);
    // Link positions change with scrolling and layout, so the list is rebuilt by every paint.
    m_linkRects.RemoveAll();

    const CString face = GetUIFontName();
    CFont fonts[kFontCount];
    // In the order of the enum: headings are 20 units larger than normal text, small text 20 units
    // smaller.
    const int sizes[kFontCount] = {m_nFontSize, m_nFontSize, m_nFontSize + 20, m_nFontSize + 20, m_nFontSize - 20,
                                   m_nFontSize - 20};
    for (int i = 0; i < kFontCount; ++i) {
        CXFont made;
        if (i % 2)
            made.CreateBoldPointFont(sizes[i], face);
        else
            made.CreatePointFont(sizes[i], face);
        // The handle moves into the array, so the font outlives the temporary object and lasts for
        // the whole paint.
        fonts[i].Attach(made.Detach());
    }
    if (m_nTopRow >= m_rows.GetSize())
        m_nTopRow = 0;
    const int left = kInsetX;
    const int right = client.right - kInsetX;
    const int top = kInsetY;
    // Finds where the visible rows end so that column colours stop with the table: three rows of
    // 20 from 15 end at 75.
    int bottom = top;
    for (INT_PTR i = m_nTopRow; i < m_rowHeights.GetSize() && bottom < client.bottom; ++i)
        bottom += static_cast<int>(m_rowHeights[i]);
    int x = left;
    for (INT_PTR c = 0; c < m_colWidths.GetSize(); ++c) {
        const int w = static_cast<int>(m_colWidths[c]);
        if (c < m_columnColors.GetSize() && m_columnColors[c] != m_clrBack)
            dc.FillSolidRect(x, top, w, bottom - top, m_columnColors[c]);
        x += w;
    }
    int y = top;
    // A row cut off by the lower edge is still drawn, so the last one may show in part.
    for (int row = m_nTopRow; row < static_cast<int>(m_rowHeights.GetSize()) && y < client.bottom; ++row) {
        const int h = static_cast<int>(m_rowHeights[row]);
        if (row == m_nSelectedRow) {
            CBrush fill(m_clrSelFill);
            CPen frame(PS_SOLID, 1, m_clrSelFrame);
            HGDIOBJ oldPen = dc.SelectObject(frame.GetSafeHandle());
            HGDIOBJ oldBrush = dc.SelectObject(fill.GetSafeHandle());
            dc.Rectangle(left - 3, y, right + 3, y + h);
            // The old pen and brush go back before the new ones are destroyed, since GDI objects
            // must not be deleted while selected.
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        DrawRow(&dc, row, y, left, right, fonts);
        y += h;
    }
    dc.Draw(target, 0, 0);
}

// Walks the cells and their x position together and adds a rectangle to m_linkRects for each link.
// It needs a height for the row, which DrawItem ensures by its loop bound.
void CNewReportCtrl::DrawRow(CDC* dc, int row, int top, int left, int right, CFont* fonts)
{
    const int h = static_cast<int>(m_rowHeights[row]);
    std::vector<CString> cells = SplitReportRow(m_rows[row]);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(fonts[kFontNormal].GetSafeHandle());
    const int zero = std::max<int>(1, dc->GetTextExtent("0", 1).cx);
    const int columns = static_cast<int>(m_colWidths.GetSize());
    int x = left;
    // The left edge of an empty cell directly before the current one, or -1. Right-aligned text
    // may grow into that space.
    int emptyLeft = -1;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        // A row may have more cells than the last layout knew columns; these get no width.
        const int colWidth = i < columns ? static_cast<int>(m_colWidths[i]) : 0;
        RECT box = {x, top, x + colWidth, top + h};
        CReportCell cell = ParseReportCell(cells[static_cast<size_t>(i)]);
        UINT align = i < m_columnKinds.GetSize() ? m_columnKinds[i] : 0;
        // A row of one cell takes the whole table width and keeps the alignment of column 0.
        if (cells.size() == 1) {
            box.right = right;
        } else if (cell.m_bSpan && i + 1 < columns) {
            box.right += static_cast<int>(m_colWidths[i + 1]);
            align = 1;
        }
        const int cellLeft = box.left;
        x += colWidth;
        // A spanning cell uses up the next column, so any text in the cell there is skipped.
        // Widths 60 and 40 from x = 20 give a box of 20 to 120, and x goes on at 120.
        if (cell.m_bSpan && i + 1 < columns && cells.size() > 1) {
            x += static_cast<int>(m_colWidths[i + 1]);
            ++i;
        }
        // Covers the column colour and the selection under this cell.
        if (cell.m_bFill)
            dc->FillSolidRect(&box, m_clrBack);
        if (cell.m_bLine || cell.m_bDotted) {
            // The width must stay 1, because dotted pens do not work with thicker lines.
            CPen pen(cell.m_bDotted ? PS_DOT : PS_SOLID, 1, m_clrLine);
            HGDIOBJ old = dc->SelectObject(pen.GetSafeHandle());
            const int middle = (box.top + box.bottom) / 2;
            dc->MoveTo(box.left + zero / 2, middle);
            dc->LineTo(box.right - zero / 2, middle);
            dc->SelectObject(old);
            // A rule is not free space, so right-aligned text after it must not grow across it.
            emptyLeft = -1;
            continue;
        }
        if (cell.m_strText.IsEmpty()) {
            emptyLeft = cellLeft;
            continue;
        }
        const UINT flags = align == 2 ? DT_RIGHT : (align == 1 ? DT_CENTER : DT_LEFT);
        if (flags == DT_RIGHT) {
            // With zero 8, an empty cell from 20 to 80 and a column from 80 to 140, the text gets
            // 20 to 124.
            box.right -= 2 * zero;
            if (emptyLeft >= 0)
                box.left = emptyLeft;
        }
        emptyLeft = -1;
        int font = cell.m_bHeading ? kFontHeading : (cell.m_bSmall ? kFontSmall : kFontNormal);
        if (cell.m_bBold)
            ++font;
        LOGFONTA lf = {};
        CFont underlined;
        if (cell.m_bLink) {
            // The link font is a copy of the cell's font with underlining, so size and weight are
            // kept.
            fonts[font].GetLogFont(&lf);
            lf.lfUnderline = TRUE;
            underlined.CreateFontIndirect(&lf);
            dc->SelectObject(underlined.GetSafeHandle());
        } else {
            dc->SelectObject(fonts[font].GetSafeHandle());
        }
        dc->SetTextColor(cell.m_bLink ? GetThemeColor(THEME_LINK) : (cell.m_bColor ? cell.m_color : m_clrText));
        // DT_NOPREFIX shows an ampersand as it is, and DT_VCENTER works only together with
        // DT_SINGLELINE.
        dc->DrawText(cell.m_strText, &box, flags | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (cell.m_bLink) {
            // Measured while the link font is still selected. The click area is the text's width,
            // not the column's: a left-aligned text of 50 in a box from 20 to 140 gives 20 to 70.
            const int textWidth = dc->GetTextExtent(cell.m_strText).cx;
            RECT link = box;
            if (flags == DT_RIGHT)
                link.left = std::max<int>(box.left, box.right - textWidth);
            else if (flags == DT_CENTER) {
                // Where the centred text stands, so that a click beside it misses.
                link.left = box.left + std::max<int>(0, (box.right - box.left - textWidth) / 2);
                link.right = std::min<int>(box.right, link.left + textWidth);
            } else {
                link.right = std::min<int>(box.right, box.left + textWidth);
            }
            // The bitmap is copied to 0, 0, so these are client coordinates and fit the mouse
            // points as they are.
            m_linkRects.Add(link);
        }
        // Takes the underlined font out of the DC before it is destroyed at the end of this pass.
        dc->SelectObject(fonts[kFontNormal].GetSafeHandle());
    }
}
