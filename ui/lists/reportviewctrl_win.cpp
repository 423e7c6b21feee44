/*
 * Shows tab-separated, tagged text as a table in an owner-drawn button, scrolled by whole lines
 * and with at most one selected row. LoadFile fills m_lines and empties m_rowHeights; a count of
 * heights that differs from the count of lines marks the layout as stale, and Refresh or DrawItem
 * then calls Layout. Layout measures the fonts and leaves the arithmetic to LayoutReportView,
 * whose heights and widths painting, hit testing and key moves all read. Scroll bar, wheel and
 * arrow keys compute a new first line and pass it to SetFirstVisible, which repaints through
 * DrawItem.
 */
#include "ui/lists/reportviewctrl.h"

#include "base/xfont.h"
#include "ui/lists/newlistctrl2.h"

namespace {

const int kInsetX = 20;
const int kInsetY = 15;

HWND FrameOf(HWND wnd)
{
    return ::GetAncestor(wnd, GA_ROOT);
}

// Both thumb codes give the same result, so the text follows the thumb while it is still being
// dragged. Codes without a case, such as SB_ENDSCROLL, become kReportViewOther, which leaves the
// position as it is.
int ScrollCodeOf(UINT code)
{
    switch (code) {
    case SB_LINEUP: return kReportViewLineUp;
    case SB_LINEDOWN: return kReportViewLineDown;
    case SB_PAGEUP: return kReportViewPageUp;
    case SB_PAGEDOWN: return kReportViewPageDown;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return kReportViewThumb;
    default: return kReportViewOther;
    }
}

// The fonts of one paint: plain, heading and small, each also bold.
class CReportFonts {
public:
    CReportFonts(int size, HDC dc)
    {
        const CString face = GetUIFontName();
        // Sizes are in tenths of a point: a size of 100 gives 10 pt plain, 12 pt heading and 8 pt
        // small.
        const int sizes[3] = {size, size + 20, size - 20};
        for (int i = 0; i < 3; ++i) {
            m_fonts[2 * i].CreatePointFont(sizes[i], face, dc);
            m_fonts[2 * i + 1].CreateBoldPointFont(sizes[i], face, dc);
        }
    }
    HGDIOBJ For(const CReportViewCell& cell) const
    {
        // Each kind has a plain font at an even index and its bold one right after it, so a bold
        // heading uses 2 * 1 + 1 = 3.
        const int kind = cell.heading ? 1 : (cell.small ? 2 : 0);
        HFONT font = m_fonts[2 * kind + (cell.bold ? 1 : 0)].GetSafeHandle();
        // A font that could not be created is replaced by a stock font, so the caller still gets
        // something to select.
        return font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT);
    }

private:
    CXFont m_fonts[6];
};

}  // namespace

BEGIN_MESSAGE_MAP(CReportCtrl, CButton)
    // void OnVScroll(UINT, UINT, CScrollBar*)
    ON_WM_VSCROLL()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // BOOL OnMouseWheel(UINT, short, CPoint)
    ON_WM_MOUSEWHEEL()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnRButtonDown(UINT, CPoint)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CReportCtrl::CReportCtrl() = default;

BOOL CReportCtrl::LoadFile(const char* fileName)
{
    // Selection and flags are indexes into the old lines and must go before new ones are read.
    m_nSelected = -1;
    m_selectable.clear();
    // Without this, a new file with as many lines as the old one would pass the size test and keep
    // the old heights and widths.
    m_rowHeights.clear();
    const bool loaded = LoadReportViewLines(fileName, m_lines);
    // Every line starts as not selectable, so clicks and arrow keys select nothing until flags are
    // set.
    m_selectable.assign(static_cast<size_t>(m_lines.GetSize()), 0);
    Refresh();
    return loaded ? TRUE : FALSE;
}

void CReportCtrl::Layout(HDC dc, int width)
{
    CReportFonts fonts(m_nFontSize, dc);
    CReportViewCell plain, heading;
    heading.heading = true;
    TEXTMETRICA tm = {}, headingTm = {};
    SIZE zero = {};
    {
        CDCSelect font(dc, fonts.For(heading));
        ::GetTextMetricsA(dc, &headingTm);
        ::GetTextExtentPoint32A(dc, "0", 1, &zero);
    }
    // Must be taken before zero is measured again in the plain font. With a heading digit 24 high
    // the gap is 8, and a heading row gets 4 above its text and 8 below.
    const int gap = zero.cy / 3;
    {
        CDCSelect font(dc, fonts.For(plain));
        ::GetTextMetricsA(dc, &tm);
        ::GetTextExtentPoint32A(dc, "0", 1, &zero);
    }
    CReportViewMetrics metrics;
    metrics.charWidth = zero.cx;
    metrics.plainHeight = tm.tmHeight + tm.tmExternalLeading + gap;
    metrics.headingHeight = gap / 2 + headingTm.tmHeight + headingTm.tmExternalLeading + gap;
    LayoutReportView(m_lines, m_alignments, metrics, width, m_nStretchColumn, m_nFillShare, m_layout);
    m_rowHeights = m_layout.rowHeights;
    m_columnWidths = m_layout.columnWidths;
    m_nLineHeight = metrics.plainHeight;
    m_nCharWidth = metrics.charWidth;
    // Flags already set are kept when the layout is merely redone, as after a change of size.
    if (m_selectable.size() != static_cast<size_t>(m_lines.GetSize()))
        m_selectable.resize(static_cast<size_t>(m_lines.GetSize()), 0);
}

void CReportCtrl::Refresh()
{
    if (!m_hWnd)
        return;
    if (m_rowHeights.size() != static_cast<size_t>(m_lines.GetSize())) {
        RECT client = {};
        GetClientRect(&client);
        HDC dc = ::GetDC(m_hWnd);
        // A client 500 wide leaves 455 for the table. DrawItem subtracts the same amounts, so it
        // makes no difference which of the two lays out first.
        Layout(dc, client.right - 20 - 25);
        ::ReleaseDC(m_hWnd, dc);
    }
    UpdateScrollRange();
    Invalidate(FALSE);
}

void CReportCtrl::UpdateScrollRange()
{
    RECT client = {};
    GetClientRect(&client);
    m_nScrollMax = ReportViewScrollMax(m_nLineHeight, static_cast<int>(m_lines.GetSize()), client.top, client.bottom);
    // A position beyond the new range goes back to the top, not to the last line.
    if (m_nFirstVisible >= m_nScrollMax)
        m_nFirstVisible = 0;
    if (m_nScrollBarMax == m_nScrollMax) {
        ::SetScrollPos(m_hWnd, SB_VERT, m_nFirstVisible, TRUE);
        return;
    }
    m_nScrollBarMax = m_nScrollMax;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nScrollMax;
    // With a page of 1 the thumb can reach nMax itself, and Windows hides the bar when nMax is 0.
    info.nPage = 1;
    info.nPos = m_nFirstVisible;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

// Does no range check: the callers pass positions already limited by ReportViewScrollPosition or
// ReportViewKeyDown.
void CReportCtrl::SetFirstVisible(int line)
{
    if (line == m_nFirstVisible)
        return;
    m_nFirstVisible = line;
    if (m_hWnd) {
        ::SetScrollPos(m_hWnd, SB_VERT, line, TRUE);
        Invalidate(FALSE);
    }
}

CReportViewContent CReportCtrl::PrintContent() const
{
    CReportViewContent content;
    // Points at the control's own lines, so the result must not outlive the control, and a later
    // LoadFile changes what it shows.
    content.lines = &m_lines;
    content.alignments = m_alignments;
    content.fontSize = m_nFontSize;
    content.stretchColumn = m_nStretchColumn;
    content.fillShare = m_nFillShare;
    content.textColor = m_clrText;
    return content;
}

// Gives the selectable row under a point, or -1 in the margins, below the last row and on rows not
// selectable. With heights 18 and 24 from the first visible line, y = 40 lies past 15 + 18 = 33
// but before 57, so it hits the second row.
int CReportCtrl::LineAt(POINT point) const
{
    RECT client = {};
    GetClientRect(&client);
    if (point.x < kInsetX || point.x >= client.right - kInsetX || point.y < kInsetY ||
        point.y >= client.bottom - kInsetY)
        return -1;
    int top = kInsetY;
    for (int line = m_nFirstVisible; line < static_cast<int>(m_rowHeights.size()); ++line) {
        const int bottom = top + m_rowHeights[static_cast<size_t>(line)];
        if (point.y < bottom)
            return line < static_cast<int>(m_selectable.size()) && m_selectable[static_cast<size_t>(line)] ? line : -1;
        top = bottom;
    }
    return -1;
}

// The heights must match m_lines here, as line indexes both without a check.
void CReportCtrl::DrawLine(HDC dc, int line, int top, int left)
{
    const int height = m_rowHeights[static_cast<size_t>(line)];
    int tableWidth = 0;
    for (int w : m_columnWidths)
        tableWidth += w;
    if (line == m_nSelected) {
        RECT r = {left - 3, top, left + tableWidth + 3, top + height};
        ::FillRect(dc, &r, CBrush(m_clrHighlightFill));
        ::FrameRect(dc, &r, CBrush(m_clrHighlightFrame));
    }
    std::vector<CString> cells;
    SplitReportViewLine(m_lines[line], cells);
    CReportFonts fonts(m_nFontSize, dc);
    CReportViewCell cell;
    ::SetBkMode(dc, TRANSPARENT);
    // Cells beyond the laid-out columns have no width and are not drawn.
    for (size_t i = 0; i < cells.size() && i < m_columnWidths.size(); ++i) {
        ParseReportViewCell(cells[i], cell);
        int x1 = 0, x2 = 0;
        ReportViewCellSpan(m_layout, cells, i, m_alignments, x1, x2);
        RECT r = {left + x1, top, left + x2, top + height};
        // Covers the column colour and the selection highlight painted earlier.
        if (cell.fill)
            ::FillRect(dc, &r, CBrush(m_clrBackground));
        if (cell.rule != kReportViewNoRule) {
            CPen pen(cell.rule == kReportViewDotted ? PS_DOT : PS_SOLID, 1, m_clrRule);
            CDCSelect rule(dc, pen);
            const int middle = top + height / 2;
            ::MoveToEx(dc, r.left + m_nCharWidth / 2, middle, nullptr);
            ::LineTo(dc, r.right - m_nCharWidth / 2, middle);
            continue;
        }
        if (cell.text.IsEmpty())
            continue;
        const bool right = i < m_alignments.size() && (m_alignments[i] & DT_RIGHT) != 0;
        // Keeps the text two characters off the right edge; LayoutReportView adds two characters
        // to right-aligned columns for this.
        if (right)
            r.right -= 2 * m_nCharWidth;
        CDCSelect font(dc, fonts.For(cell));
        ::SetTextColor(dc, cell.hasColor ? cell.color : m_clrText);
        ::DrawTextA(dc, cell.text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (right ? DT_RIGHT : DT_LEFT));
    }
}

void CReportCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    RECT client = {};
    GetClientRect(&client);
    HDC target = item->hDC;
    if (m_rowHeights.size() != static_cast<size_t>(m_lines.GetSize())) {
        Layout(target, client.right - 20 - 25);
        UpdateScrollRange();
    }
    CBitmap canvas;
    // Painting goes to a bitmap that is copied in one step at the end, so no half-drawn state
    // shows. The size is kept at 1 or more for an empty client.
    canvas.Attach(::CreateCompatibleBitmap(target, client.right > 0 ? client.right : 1,
                                           client.bottom > 0 ? client.bottom : 1));
    CMemoryDC dc(target, canvas);
    ::FillRect(dc, &client, CBrush(m_clrBackground));

    const RECT inset = {kInsetX, kInsetY, client.right - kInsetX, client.bottom - kInsetY};
    // Finds where the rows end, so that column colours stop there or at the lower margin,
    // whichever comes first.
    int rowsBottom = inset.top;
    for (size_t line = static_cast<size_t>(m_nFirstVisible); line < m_rowHeights.size() && rowsBottom < client.bottom; ++line)
        rowsBottom += m_rowHeights[line];
    int x = inset.left;
    for (size_t i = 0; i < m_columnWidths.size(); ++i) {
        if (i < m_columnColors.size() && m_columnColors[i] != m_clrBackground) {
            RECT r = {x, inset.top, x + m_columnWidths[i], rowsBottom < inset.bottom ? rowsBottom : inset.bottom};
            ::FillRect(dc, &r, CBrush(m_columnColors[i]));
        }
        x += m_columnWidths[i];
    }
    int top = inset.top;
    // Column colours come first because the text is drawn with a transparent background. The last
    // row may be cut off by the client's edge.
    for (int line = m_nFirstVisible; line < static_cast<int>(m_rowHeights.size()) && top < client.bottom; ++line) {
        DrawLine(dc, line, top, inset.left);
        top += m_rowHeights[static_cast<size_t>(line)];
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

BOOL CReportCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd)
        return CButton::PreTranslateMessage(msg);
    // Enter goes to the top-level window as a command, and TRUE keeps the dialog from also
    // treating it as its default button.
    if (msg->wParam == VK_RETURN && m_nEnterCommand) {
        ::PostMessageA(FrameOf(m_hWnd), WM_COMMAND, m_nEnterCommand, 0);
        return TRUE;
    }
    if (msg->wParam != VK_DOWN && msg->wParam != VK_UP)
        return CButton::PreTranslateMessage(msg);
    RECT client = {};
    GetClientRect(&client);
    const CReportViewKeyMove move = ReportViewKeyDown(msg->wParam == VK_DOWN, m_nSelected, m_selectable, m_nFirstVisible,
                                                      m_nScrollMax, m_rowHeights, client.bottom - 2 * kInsetY);
    if (move.selected != m_nSelected) {
        m_nSelected = move.selected;
        Invalidate(FALSE);
    }
    // The view may scroll although the selection stayed, when no selectable row lies in that
    // direction.
    SetFirstVisible(move.firstVisible);
    // Arrows are consumed even when nothing moves, or dialog navigation would take the focus to
    // another control.
    return TRUE;
}

void CReportCtrl::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    SetFirstVisible(ReportViewScrollPosition(m_nFirstVisible, ScrollCodeOf(code), static_cast<int>(position), m_nScrollMax));
}

void CReportCtrl::OnSize(UINT type, int cx, int cy)
{
    // Forces a new layout at the next paint, since column widths depend on the client width.
    m_rowHeights.clear();
    CButton::OnSize(type, cx, cy);
    Invalidate(FALSE);
}

BOOL CReportCtrl::OnEraseBkgnd(CDC*)
{
    // DrawItem covers the whole client, so erasing first would only add flicker.
    return TRUE;
}

BOOL CReportCtrl::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_nScrollMax <= 0)
        return static_cast<BOOL>(Default());
    SetFirstVisible(ReportViewScrollPosition(m_nFirstVisible, kReportViewThumb, m_nFirstVisible - delta / 120, m_nScrollMax));
    return TRUE;
}

void CReportCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A click outside the selectable rows gives -1 and so clears the selection.
    m_nSelected = LineAt(point);
    SetFocus();
    Invalidate(FALSE);
}

HMENU CReportCtrl::LoadContextMenu(UINT menuId)
{
    return ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(menuId));
}

void CReportCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    // Selects the row under the pointer first, so the menu opens with that row as the selection.
    OnLButtonDown(flags, point);
    CMenu menu;
    if (m_nMenuId && menu.Attach(LoadContextMenu(m_nMenuId)))
        TrackReportContextMenu(this, menu.m_hMenu, m_bOwnerDrawMenu);
}
