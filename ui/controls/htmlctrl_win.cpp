/*
 * Lays the marked-up window text out into an off-screen bitmap and serves painting, scrolling and
 * hit tests from that one result. DrawItem runs Layout when m_bLaidOut is clear or the text
 * differs from the last one drawn; otherwise it just copies the visible band. The mouse handlers
 * look into the same m_layout, adding the scroll offset to the client position. A resize or a
 * changed selection merely clears m_bLaidOut, and the next DrawItem rebuilds the bitmap, the link
 * slots and the scroll range. Colours and margins are baked in at that point, so a setting written
 * later shows after the next layout.
 */
#include "ui/controls/htmlctrl.h"

#include <algorithm>

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/syshelpers.h"
#include "fw/resources.h"
#include "ui/markup/markuplayoutgdi.h"
#include "ui/markup/markuplinks.h"
#include "ui/core/theme.h"

int CNewHtmlCtrl::s_nWheelSum = 0;

namespace {

// Menu resources are German; their item texts go through the language table.
void TranslateMenuItems(HMENU menu)
{
    int language = GetLanguageIndex();
    // At 0 or below the menu keeps its resource texts.
    if (language <= 0)
        return;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char text[256] = "";
        UINT id = ::GetMenuItemID(menu, i);
        // An item that opens a submenu reports the id -1 and a separator has no text; both are
        // left as they are.
        if (id == (UINT)-1 || !::GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION) || !text[0])
            continue;
        CString translated = CLanguageTable::GetInstance().Lookup(text, language);
        ::ModifyMenuA(menu, i, MF_BYPOSITION | MF_STRING, id, translated);
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewHtmlCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(kHtmlCopyTextCommand, OnCopyText)
END_MESSAGE_MAP()

CNewHtmlCtrl::CNewHtmlCtrl()
    : m_clrLine(GetThemeColor(THEME_PANEL_LINE)), m_clrSelBack(GetThemeColor(THEME_SELECTION_BACK)), m_clrSelText(GetThemeColor(THEME_SELECTION_TEXT))
{
    // DrawItem does the dark check at the first paint, because m_clrBack still has its default
    // value here.
    m_bCheckDark = GetThemeStyle(THEME_STYLE_LOOK) > 0;
    m_hCursor = GetKitHandCursor();
}

BOOL CNewHtmlCtrl::AttachToDlgItem(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    ModifyStyle(0, WS_VSCROLL);
    return TRUE;
}

BOOL CNewHtmlCtrl::LoadImageStrip(UINT nBitmapId)
{
    // Dropped before the load, so a failure leaves the control without a strip instead of with the
    // former one.
    m_imageList.DeleteImageList();
    CNewBitmapX bitmap;
    if (!bitmap.LoadBitmap(nBitmapId))
        return FALSE;
    if (GetThemeStyle(THEME_STYLE_LOOK) > 0 && m_clrBack != 0xFFFFFF)
        bitmap.TintInverted(m_clrBack);
    BITMAP bm = {};
    bitmap.GetBitmap(&bm);
    // The strip is enlarged but never shrunk. If scaling doubles the size, a strip of 128 x 16
    // becomes 256 x 32 and yields eight squares of 32.
    SIZE scaled = ScaleSizeForDpi(bm.bmWidth, bm.bmHeight);
    if (scaled.cx > bm.bmWidth)
        bitmap.ResizeSmooth(scaled.cx, scaled.cy);
    m_nImageSize = scaled.cy;
    if (m_nImageSize <= 0)
        return FALSE;
    UINT color = bm.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    if (!m_imageList.Create(m_nImageSize, m_nImageSize, color | ILC_MASK, 0, 4))
        return FALSE;
    // Add takes kKitMaskColor as the transparent colour, which is why the list is created with
    // ILC_MASK.
    m_imageList.Add(&bitmap, kKitMaskColor);
    return TRUE;
}

BOOL CNewHtmlCtrl::CreateImageStrip(UINT nBitmapId)
{
    COLORREF forWhite = m_clrBack == 0xFFFFFF ? GetThemeColor(THEME_BASE) : 0xFFFFFF;
    if (!m_imageList.CreateColored(nBitmapId, m_clrBack, forWhite, ScaleSizeForDpi(32, 32).cx))
        return FALSE;
    // Read back from the list so that the layout reserves the size the pictures really have.
    m_nImageSize = m_imageList.GetImageSize().cy;
    return TRUE;
}

// Measuring and painting share this pass, so both wrap alike. The caller owns the font set because
// DrawSteps needs the same fonts after the layout is done.
void CNewHtmlCtrl::RunPass(CDC* dc, const char* text, const RECT& rect, HtmlViewLayout& out, CMarkupFontSet& fonts)
{
    fonts.Reset(m_logFont, 120, true, dc->m_hDC);
    // With no face name set, the default font is stored back, and later passes start from it.
    if (!m_logFont.lfFaceName[0])
        m_logFont = fonts.Base();
    HtmlViewParams params;
    params.rect = rect;
    std::copy(m_rcMargins, m_rcMargins + 4, params.margins);
    params.colors.text = m_clrText;
    params.colors.red = m_clrRed;
    params.colors.blue = m_clrBlue;
    params.colors.heading = m_clrHeading;
    params.colors.line = m_clrLine;
    params.colors.selBack = m_clrSelBack;
    params.colors.selText = m_clrSelText;
    params.imageSize = m_nImageSize;
    params.selectable = m_bSelectable != FALSE;
    // Selected words are an input of the layout: it returns the selection text along with the
    // drawing steps, so a changed selection needs a new pass.
    for (int i = 0; i < (int)m_selectedWords.GetSize(); ++i)
        params.selectedWords.push_back((int)m_selectedWords[i]);
    CGdiTextMeasurer measurer(dc->m_hDC, fonts);
    LayoutHtmlView(text, params, measurer, out);
}

// Works on a memory DC and a local layout, leaving the displayed text and its hit areas alone. The
// result is a bottom coordinate, not a height: the two agree when top is 0, as in the call from
// GetTextHeight. Without a memory DC it returns top, meaning no text.
int CNewHtmlCtrl::MeasureText(LPCSTR text, int left, int top, int right, int bottom)
{
    CClientDC window(this);
    CDC dc;
    if (!dc.CreateCompatibleDC(&window))
        return top;
    CMarkupFontSet fonts;
    HtmlViewLayout layout;
    RECT rect = {left, top, right - GetSystemMetrics(SM_CXVSCROLL), bottom};
    RunPass(&dc, text, rect, layout, fonts);
    return layout.bottom;
}

int CNewHtmlCtrl::GetTextHeight()
{
    RECT client;
    GetClientRect(&client);
    return MeasureText(GetWindowText(), client.left, client.top, client.right, client.bottom);
}

// Runs the steps in list order, so a later step covers an earlier one.
void CNewHtmlCtrl::DrawSteps(CDC* dc, const HtmlViewLayout& layout, CMarkupFontSet& fonts)
{
    dc->SetBkMode(TRANSPARENT);
    for (const HtmlViewStep& s : layout.steps) {
        switch (s.kind) {
        case HtmlViewStep::Word: {
            CDCSelect font(dc->m_hDC, fonts.Get(HtmlFontStyle(s.font)));
            dc->SetTextColor(s.color);
            DrawMarkupWord(dc->m_hDC, s.text, s.rect, s.rightAligned);
            break;
        }
        case HtmlViewStep::Fill:
            dc->FillSolidRect(&s.rect, s.color);
            break;
        case HtmlViewStep::Line: {
            CPen pen(PS_SOLID, 1, s.color);
            // Declared after the pen and therefore destroyed first; a pen must be out of the DC
            // before it is deleted.
            CDCSelect select(dc, &pen);
            dc->MoveTo(s.rect.left, s.rect.top);
            dc->LineTo(s.rect.right, s.rect.top);
            break;
        }
        case HtmlViewStep::Image:
            // A picture number outside the strip, or any number without a strip, draws nothing.
            if (s.number >= 0 && s.number < m_imageList.GetImageCount()) {
                POINT p = {s.rect.left, s.rect.top};
                m_imageList.Draw(dc, s.number, p, ILD_TRANSPARENT);
            }
            break;
        case HtmlViewStep::Bitmap: {
            // Loaded from the resource at every layout, not at every paint, since painting copies
            // the finished buffer.
            CNewBitmapX bitmap;
            if (s.number > 0 && bitmap.LoadBitmap((UINT)s.number)) {
                CSize size = bitmap.GetSize();
                SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
                bitmap.DrawStretched(dc, s.rect.left, s.rect.top, s.rect.left + scaled.cx, s.rect.top + scaled.cy);
            }
            break;
        }
        }
    }
}

// The pass comes before the bitmap because it yields the height the bitmap needs. If the bitmap
// can't be created, link slots and word rectangles are still valid and DrawItem fills the plain
// background.
void CNewHtmlCtrl::Layout(CDC* dc, const CString& text, const RECT& client)
{
    CMarkupFontSet fonts;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    RunPass(&memory, text, client, m_layout, fonts);

    int clientHeight = client.bottom - client.top;
    int width = client.right - client.left;
    // At least the client height, so the copy in DrawItem stays inside the bitmap. Text ending at
    // 900 in a client of 400 gives a buffer of 900 and a scroll range of 500; text ending at 250
    // gives 400 and 0.
    int bufferHeight = std::max(m_layout.bottom, clientHeight);
    m_bmpBuffer.DeleteObject();
    if (width > 0 && bufferHeight > 0 && m_bmpBuffer.CreateCompatibleBitmap(dc, width, bufferHeight)) {
        // This block also ends the selection: a bitmap can be in one DC at a time, and DrawItem
        // selects it into another.
        CDCSelect select(&memory, &m_bmpBuffer);
        RECT all = {0, 0, width, bufferHeight};
        memory.FillSolidRect(&all, m_clrBack);
        DrawSteps(&memory, m_layout, fonts);
    }

    // The public copies of the pass's results.
    m_nLineHeight = m_layout.lineHeight;
    // Hit tests read m_layout, so writing to these copies does not change what a click finds.
    for (int i = 0; i < kHtmlLinkSlots; ++i) {
        m_rcLinks[i] = m_layout.linkRects[i];
        m_strLinks[i] = m_layout.links[i];
        m_nLinkType[i] = m_layout.linkTypes[i];
    }
    m_wordRects.RemoveAll();
    for (const RECT& r : m_layout.wordRects)
        m_wordRects.Add(r);
    m_strSelection = m_layout.selection;

    m_rcLayout = client;
    m_rcLayout.bottom = client.top + bufferHeight;
    // Set before the scroll bar is updated: a bar that appears or goes changes the client width
    // and sends WM_SIZE, and OnSize must be able to clear the flag again.
    m_bLaidOut = TRUE;
    UpdateScrollBar(bufferHeight, clientHeight);
}

void CNewHtmlCtrl::UpdateScrollBar(int bufferHeight, int clientHeight)
{
    // No page size is passed, so the thumb can reach nMax itself. The old offset survives a new
    // layout as far as it fits: 500 becomes 300 when the range shrinks to 300. An empty range
    // hides the bar.
    m_nScrollMax = std::max(0, bufferHeight - clientHeight);
    m_nScrollPos = std::min(std::max(m_nScrollPos, 0), m_nScrollMax);
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_nScrollMax;
    si.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &si, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNewHtmlCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // Runs once, before the first layout, because the colours go into the buffer. On a dark
    // background it replaces whatever the creator wrote to these three colours.
    if (m_bCheckDark) {
        m_bCheckDark = FALSE;
        if (GetColorLuminance(m_clrBack) < 140) {
            m_clrRed = 0xC8C8FF;
            m_clrBlue = 0xFFC8C8;
            m_clrHeading = m_clrText;
        }
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    CString text = GetWindowText();
    // A line feed in the window text counts as a space; m_strText holds the replaced form, so the
    // comparison below must use it too.
    text.Replace('\n', ' ');
    RECT client;
    GetClientRect(&client);
    if (!m_bLaidOut || text.Compare(m_strText) != 0)
        Layout(dc, text, client);
    m_strText = text;

    int width = client.right - client.left, height = client.bottom - client.top;
    CDC memory;
    if (m_bmpBuffer.GetSafeHandle() && memory.CreateCompatibleDC(dc)) {
        CDCSelect select(&memory, &m_bmpBuffer);
        dc->BitBlt(client.left, client.top, width, height, &memory, 0, m_nScrollPos, SRCCOPY);
    } else {
        // Needed because OnEraseBkgnd paints nothing.
        dc->FillSolidRect(&client, m_clrBack);
    }
}

void CNewHtmlCtrl::OnDestroy()
{
    m_imageList.DeleteImageList();
    m_bmpBuffer.DeleteObject();
    Default();
}

void CNewHtmlCtrl::OnSize(UINT type, int cx, int cy)
{
    m_bLaidOut = FALSE;
    Default();
}

// Moves within the finished buffer without a new layout. UpdateWindow paints at once, so the text
// follows a dragged thumb.
void CNewHtmlCtrl::ScrollTo(int pos)
{
    pos = std::min(std::max(pos, 0), m_nScrollMax);
    if (pos == m_nScrollPos)
        return;
    m_nScrollPos = pos;
    SetScrollPos(SB_VERT, pos, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

// The arrows move by one pixel, a click in the shaft by one line of text.
void CNewHtmlCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    switch (code) {
    case SB_LINEUP: ScrollTo(m_nScrollPos - 1); break;
    case SB_LINEDOWN: ScrollTo(m_nScrollPos + 1); break;
    case SB_PAGEUP: ScrollTo(m_nScrollPos - m_nLineHeight); break;
    case SB_PAGEDOWN: ScrollTo(m_nScrollPos + m_nLineHeight); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo((int)pos); break;
    default: break;
    }
}

BOOL CNewHtmlCtrl::OnMouseWheel(UINT flags, short delta, CPoint screen)
{
    // Small deltas of fine wheels add up until a full notch of 120 is reached: three of 40 scroll
    // one line at the third. The sum then restarts at 0, so a single delta of 240 also scrolls one
    // line.
    s_nWheelSum += delta;
    if (s_nWheelSum >= 120) {
        s_nWheelSum = 0;
        if (m_nScrollPos > 0)
            ScrollTo(m_nScrollPos - m_nLineHeight);
    } else if (s_nWheelSum <= -120) {
        s_nWheelSum = 0;
        if (m_nScrollPos < m_nScrollMax)
            ScrollTo(m_nScrollPos + m_nLineHeight);
    }
    return TRUE;
}

int CNewHtmlCtrl::LinkAt(CPoint client) const
{
    // Link rectangles are in buffer coordinates: a click at y 30 with an offset of 200 is tested
    // at y 230.
    return HitTestHtmlLinks(m_layout, client.x, client.y + m_nScrollPos);
}

void CNewHtmlCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // An anchor of (0, 0) means that no press has started a selection yet.
    bool dragging = (flags & MK_LBUTTON) && m_bSelectable && (m_ptAnchor.x || m_ptAnchor.y);
    if (!dragging) {
        if (LinkAt(point) >= 0 && m_hCursor)
            ::SetCursor(m_hCursor);
        Default();
        return;
    }
    // Anchor and pointer are both in buffer coordinates, so a selection stays correct when the
    // text scrolls in between.
    POINT pointer = {point.x, point.y + m_nScrollPos};
    std::vector<int> words = SelectHtmlWords(m_layout.wordRects, m_ptAnchor, pointer);
    bool same = (int)words.size() == (int)m_selectedWords.GetSize();
    for (size_t i = 0; same && i < words.size(); ++i)
        same = m_selectedWords[(int)i] == (DWORD)words[i];
    // Most moves stay on the same words; leaving here spares a complete layout for each of them.
    if (same)
        return;
    m_selectedWords.RemoveAll();
    for (int w : words)
        m_selectedWords.Add((DWORD)w);
    m_bLaidOut = FALSE;
    Invalidate(FALSE);
}

void CNewHtmlCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // Reset first, so the parent can't read the button of an earlier click.
    m_nClickedButton = -1;
    int slot = LinkAt(point);
    if (slot >= 0) {
        if (m_hCursor)
            ::SetCursor(m_hCursor);
        switch (m_layout.linkTypes[slot]) {
        case HTML_LINK_WEB:
            OpenWebLink(m_layout.links[slot]);
            // Returning without Default keeps the button class from seeing the press, so the
            // parent gets no BN_CLICKED for a link that was opened here.
            return;
        case HTML_LINK_MAIL:
            OpenMailLink(m_layout.links[slot]);
            return;
        case HTML_LINK_BUTTON:
            // Must be set before Default, which starts the press that ends in BN_CLICKED.
            m_nClickedButton = GetHtmlButtonPosition(m_layout, slot);
            Default();
            return;
        default:
            break;
        }
    }
    if (m_bSelectable) {
        m_ptAnchor.x = point.x;
        m_ptAnchor.y = point.y + m_nScrollPos;
        if (m_selectedWords.GetSize()) {
            m_selectedWords.RemoveAll();
            m_bLaidOut = FALSE;
            Invalidate(FALSE);
        }
        // Default is skipped here, so the focus is taken by hand; the copy keys work only while
        // this window has it.
        SetFocus();
        return;
    }
    Default();
}

void CNewHtmlCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    if (!m_bSelectable) {
        Default();
        return;
    }
    m_nClickedButton = -1;
    CMenu menu;
    if (!menu.LoadMenu(kHtmlContextMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    TranslateMenuItems(popup->m_hMenu);
    POINT cursor;
    ::GetCursorPos(&cursor);
    // The chosen command comes back to this window and reaches OnCopyText through the message map.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

BOOL CNewHtmlCtrl::CopySelection()
{
    return CopyTextToClipboard(m_strSelection);
}

void CNewHtmlCtrl::OnCopyText()
{
    CopySelection();
}

BOOL CNewHtmlCtrl::PreTranslateMessage(MSG* msg)
{
    // Handled before dispatch; returning TRUE keeps the key from the button.
    if (m_bSelectable && msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd &&
        (msg->wParam == 'C' || msg->wParam == VK_INSERT) && ::GetKeyState(VK_CONTROL) < 0) {
        CopySelection();
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}
