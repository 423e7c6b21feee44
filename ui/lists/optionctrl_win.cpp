/*
 * Paints the list by laying out every used slot into one bitmap as tall as the content, then
 * copying the visible band of it on each draw. Changing entries or the window size only sets
 * m_bDirty; the next DrawItem calls Render, which measures, draws, records the link rectangles and
 * updates the scroll bar. Those rectangles are in content coordinates, so mouse handling and the
 * link query both convert with m_nScrollPos. Scrolling moves that offset and repaints without a
 * new layout.
 */
#include "ui/lists/optionctrl.h"

#include <algorithm>
#include <vector>

#include "base/language.h"
#include "base/xfont.h"
#include "ui/core/kitmessages.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

namespace {
int IconSizeForTitleFont()
{
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 120, GetUIFontName());
    // A title font 20 pixels high gives 30, raised to 32; one 24 high gives 36.
    return std::max<int>(32, tm.tmHeight * 3 / 2);
}

// Frame of the control: commands go there, as a menu's would.
HWND FrameOf(HWND wnd)
{
    return ::GetAncestor(wnd, GA_ROOT);
}
}  // namespace

BEGIN_MESSAGE_MAP(COptionCtrl, CButton)
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnLButtonUp(UINT, CPoint)
    ON_WM_LBUTTONUP()
    // void OnVScroll(UINT, UINT, CScrollBar*)
    ON_WM_VSCROLL()
    // void OnDestroy()
    ON_WM_DESTROY()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_KIT_OPTION_LINKRECT, OnLinkRect)
END_MESSAGE_MAP()

COptionCtrl::COptionCtrl()
    : m_hCursor(GetKitHandCursor()), m_clrBack(GetThemeColor(THEME_CONTROL_BACK)), m_nIconSize(IconSizeForTitleFont())
{
}

COptionCtrl::~COptionCtrl() = default;

int COptionCtrl::AddItem(LPCSTR title, LPCSTR text, LPCSTR link, int nImage, UINT nCommand)
{
    for (int i = 0; i < kOptionSlots; ++i) {
        COptionItem& item = m_items[i];
        // An empty title is what marks a slot as free, here and in layout and hit testing, so an
        // entry needs a non-empty title to hold its slot.
        if (!item.strTitle.IsEmpty())
            continue;
        item.strTitle = title ? title : "";
        item.strText = text ? text : "";
        item.strLink = link ? link : "";
        item.nImage = nImage;
        item.nCommand = nCommand;
        // An empty rectangle contains no point, so the entry cannot be hit until Render has placed
        // its link.
        item.rcLink = RECT{};
        item.nHeight = 0;
        m_bDirty = TRUE;
        return i;
    }
    return -1;
}

int COptionCtrl::AddItemById(UINT nStringId, int nImage, UINT nCommand)
{
    CString whole;
    LoadTranslatedString(whole, nStringId);
    const int first = whole.Find('|');
    const int second = first >= 0 ? whole.Find('|', first + 1) : -1;
    if (second < 0)
        return -1;
    // The third bar is optional: "A|B|C" has bars at 1 and 3 and its link runs to the end, while
    // in "A|B|C|D" the link is still "C" and the rest is dropped.
    int third = whole.Find('|', second + 1);
    if (third < 0)
        third = whole.GetLength();
    return AddItem(whole.Left(first), whole.Mid(first + 1, second - first - 1),
                   whole.Mid(second + 1, third - second - 1), nImage, nCommand);
}

void COptionCtrl::RemoveAll()
{
    for (COptionItem& item : m_items)
        item = COptionItem();
    m_bDirty = TRUE;
}

int COptionCtrl::HitLink(POINT client) const
{
    // Link rectangles are stored relative to the top of the whole content, so with a scroll offset
    // of 200 a click at y 140 is tested at 340.
    POINT p = {client.x, client.y + m_nScrollPos};
    for (int i = 0; i < kOptionSlots; ++i) {
        if (!m_items[i].strTitle.IsEmpty() && ::PtInRect(&m_items[i].rcLink, p))
            return i;
    }
    return -1;
}

// Works in two passes, because the bitmap's height is known only after every entry has been
// measured with the fonts it will be drawn in.
void COptionCtrl::Render(const RECT& client)
{
    const int width = client.right - client.left;
    const bool white = m_clrBack == 0xFFFFFF;
    const COLORREF titleColor = white ? m_clrTitle : 0xFFFFFF;
    const COLORREF textColor = white ? 0x3C3C3C : 0xFFFFFF;
    const COLORREF linkColor = white ? GetThemeColor(THEME_LINK) : 0xFFFFFF;
    m_bmpBuffer.DeleteObject();
    // The image list is built once and kept until OnDestroy, so a later change of m_nIconSize,
    // m_clrBack or m_nImageBitmap does not alter icons already loaded.
    if (m_nImageBitmap && !m_imageList.GetSafeHandle()) {
        CNewBitmapX strip;
        if (m_imageList.Create(m_nIconSize, m_nIconSize, ILC_COLOR24 | ILC_MASK, 0, 8) &&
            strip.LoadThemed(m_nImageBitmap, m_clrBack, AutoIconColor(m_clrBack))) {
            if (strip.GetSize().cy != m_nIconSize)
                strip.Resize(m_clrBack, -1, m_nIconSize);
            m_imageList.SetBkColor(m_clrBack);
            m_imageList.Add(&strip, RGB(128, 0, 128));
        }
    }
    const CString face = GetUIFontName();
    CXFont title, text, link;
    HFONT own = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (m_bUIFonts || !own) {
        if (GetThemeStyle(THEME_STYLE_LOOK) >= 1 && !white)
            title.CreateBoldPointFont(m_nTitleSize, face);
        else
            title.CreatePointFont(m_nTitleSize, face);
        text.CreatePointFont(m_nTextSize, face);
        LOGFONTA lf = {};
        text.GetLogFont(&lf);
        lf.lfUnderline = white ? FALSE : TRUE;
        link.CreateFontIndirect(&lf);
    } else {
        LOGFONTA lf = {};
        ::GetObjectA(own, sizeof(lf), &lf);
        // A negative lfHeight asks for character height in pixels, so these sizes ignore
        // m_nTitleSize and m_nTextSize, which count tenths of a point.
        lf.lfHeight = -15;
        title.CreateFontIndirect(&lf);
        lf.lfHeight = -12;
        text.CreateFontIndirect(&lf);
        link.CreateFontIndirect(&lf);
    }
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(screen);
    const int saved = dc.SaveDC();
    dc.SelectObject(title.GetSafeHandle());
    CSize aa = dc.GetTextExtent("AA", 2);
    const int t = std::max<int>(1, aa.cy);
    COptionColumnGeometry g = ComputeOptionColumns(width, aa.cx, m_nIconSize, m_bSingleColumn != FALSE);
    const UINT flags = DT_WORDBREAK | DT_NOPREFIX;
    std::vector<int> heights(kOptionSlots, 0);
    int measured[kOptionSlots][3] = {};
    for (int i = 0; i < kOptionSlots; ++i) {
        COptionItem& item = m_items[i];
        item.nHeight = 0;
        if (item.strTitle.IsEmpty())
            continue;
        const CString* parts[3] = {&item.strTitle, &item.strText, &item.strLink};
        HFONT fonts[3] = {title, text, link};
        for (int k = 0; k < 3; ++k) {
            // DT_CALCRECT wraps at this width and only moves the bottom edge down to fit; an empty
            // part skips the call and keeps height 0.
            RECT r = {0, 0, g.m_nTextWidth, 0};
            dc.SelectObject(fonts[k]);
            if (!parts[k]->IsEmpty())
                dc.DrawText(*parts[k], &r, flags | DT_CALCRECT);
            measured[i][k] = r.bottom - r.top;
        }
        item.nHeight = ComputeOptionEntryHeight(measured[i][0], measured[i][1], measured[i][2], t, m_bCompact != FALSE);
        heights[static_cast<size_t>(i)] = item.nHeight;
    }
    m_nContentHeight = ComputeOptionContentHeight(heights, m_bSingleColumn != FALSE, client.bottom - client.top);
    // The bitmap is made from the screen DC, since a fresh memory DC holds a monochrome bitmap and
    // would yield another one.
    m_bmpBuffer.CreateCompatibleBitmap(screen, std::max(1, width), m_nContentHeight);
    dc.SelectObject(&m_bmpBuffer);
    dc.FillSolidRect(0, 0, width, m_nContentHeight, m_clrBack);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(0xFFFFFF);
    // Each column keeps its own running top, so a tall entry on the left does not push down those
    // on the right.
    int y[2] = {0, 0};
    // Smaller than the entry's reserve: with t 20, compact gaps take 5 + 5 of the 32 added pixels
    // and the other 22 separate it from the next entry.
    const int space = m_bCompact ? t / 4 : t / 2;
    for (int i = 0; i < kOptionSlots; ++i) {
        COptionItem& item = m_items[i];
        if (item.nHeight < 1)
            continue;
        const int column = GetOptionColumn(i, m_bSingleColumn != FALSE);
        const int left = g.m_nLeft[column];
        const int right = g.m_nRight[column];
        int top = y[column];
        if (item.nImage >= 0 && m_imageList.GetSafeHandle())
            m_imageList.Draw(&dc, item.nImage, CPoint(left, top + 4), ILD_NORMAL);
        const int textLeft = left + g.m_nTextOffset;
        const CString* parts[3] = {&item.strTitle, &item.strText, &item.strLink};
        HFONT fonts[3] = {title, text, link};
        const COLORREF colors[3] = {titleColor, textColor, linkColor};
        for (int k = 0; k < 3; ++k) {
            RECT r = {textLeft, top, right, top + measured[i][k]};
            dc.SelectObject(fonts[k]);
            dc.SetTextColor(colors[k]);
            dc.DrawText(*parts[k], &r, flags);
            if (k == 2) {
                const int linkWidth = dc.GetTextExtent(item.strLink).cx;
                // The clickable area is as wide as the link on a single line, cut at the column
                // edge, so a wrapped link covers the full text width.
                item.rcLink = RECT{textLeft, top, std::min(right, textLeft + linkWidth), top + measured[i][k]};
            }
            top += measured[i][k] + (k < 2 ? space : 0);
        }
        y[column] += item.nHeight;
    }
    // Deselects the fonts and the buffer: the fonts are destroyed on return, and a bitmap can be
    // selected into only one DC at a time, which DrawItem relies on.
    dc.RestoreDC(saved);
    dc.DeleteDC();
    ::ReleaseDC(nullptr, screen->m_hDC);
    // Cleared before UpdateScrollBar, because showing or hiding the bar can change the client
    // width and send WM_SIZE, which must be able to mark the layout dirty again.
    m_bDirty = FALSE;
    UpdateScrollBar();
}

void COptionCtrl::UpdateScrollBar()
{
    RECT client = {};
    GetClientRect(&client);
    m_nScrollMax = ComputeOptionScrollMax(m_nContentHeight, client.bottom);
    // Content may have shrunk since the last layout, so the old offset is pulled back into range.
    m_nScrollPos = std::min(std::max(m_nScrollPos, 0), m_nScrollMax);
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    // Windows limits the position to nMax - nPage + 1: content 500 in a client of 300 gives 499 -
    // 300 + 1 = 200, equal to m_nScrollMax. When all fits, the zero range hides the bar.
    info.nMax = m_nScrollMax > 0 ? m_nContentHeight - 1 : 0;
    info.nPage = m_nScrollMax > 0 ? static_cast<UINT>(client.bottom) : 0;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void COptionCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client = {};
    GetClientRect(&client);
    if (m_bDirty || !m_bmpBuffer.GetSafeHandle())
        Render(client);
    CDC* target = CDC::FromHandle(dis->hDC);
    CMemoryDC mem(target->m_hDC, m_bmpBuffer);
    target->BitBlt(0, 0, client.right, client.bottom, &mem, 0, m_nScrollPos, SRCCOPY);
}

void COptionCtrl::OnSize(UINT, int, int)
{
    Default();
    // Column width and text wrapping depend on the client width, so the old bitmap no longer fits.
    m_bDirty = TRUE;
}

void COptionCtrl::OnMouseMove(UINT, CPoint point)
{
    if (m_bPressed || HitLink(point) >= 0)
        ::SetCursor(m_hCursor);
    Default();
}

void COptionCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int hit = HitLink(point);
    // An entry with command 0 does not start a press; the click gets default handling.
    if (hit >= 0 && m_items[hit].nCommand) {
        ::SetCursor(m_hCursor);
        // Capture brings the button release here even when the pointer has left the control.
        SetCapture();
        m_bPressed = TRUE;
        return;
    }
    Default();
}

void COptionCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (!m_bPressed) {
        Default();
        return;
    }
    m_bPressed = FALSE;
    // The link under the release point decides the command; letting go away from every link posts
    // nothing.
    const int hit = HitLink(point);
    if (hit >= 0 && m_items[hit].nCommand)
        ::PostMessageA(FrameOf(m_hWnd), WM_COMMAND, m_items[hit].nCommand, 0);
    ::ReleaseCapture();
}

void COptionCtrl::OnVScroll(UINT code, UINT, CScrollBar*)
{
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    int pos = m_nScrollPos;
    switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 12; break;
    case SB_PAGEDOWN: pos += 12; break;
    case SB_THUMBTRACK:
    // The 32-bit track position is read from the scroll info, because the position in the message
    // carries only 16 bits.
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    default: return;
    }
    pos = std::min(std::max(pos, 0), m_nScrollMax);
    if (pos == m_nScrollPos)
        return;
    m_nScrollPos = pos;
    SetScrollPos(SB_VERT, pos, TRUE);
    // Repaints at once so the list follows the thumb while it is dragged.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT COptionCtrl::OnLinkRect(WPARAM slot, LPARAM rect)
{
    // Until a layout is current the rectangles may be stale, so the query answers 0 and leaves the
    // caller's rectangle untouched.
    if (m_bDirty || !m_bmpBuffer.GetSafeHandle() || slot >= static_cast<WPARAM>(kOptionSlots) || !rect)
        return 0;
    const COptionItem& item = m_items[slot];
    if (item.strTitle.IsEmpty() || ::IsRectEmpty(&item.rcLink))
        return 0;
    // Converted to client coordinates: a link at 340 with offset 200 is reported at 140. A link
    // scrolled out of view still gets a rectangle, lying outside the client area.
    RECT r = item.rcLink;
    ::OffsetRect(&r, 0, -m_nScrollPos);
    *reinterpret_cast<RECT*>(rect) = r;
    return 1;
}

void COptionCtrl::OnDestroy()
{
    m_imageList.DeleteImageList();
    m_bmpBuffer.DeleteObject();
    Default();
}
