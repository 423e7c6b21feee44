/*
 * Draws a short mark-up text inside a button window and posts clicks and arrow steps to the
 * parent. DrawItem goes from the background over the arrow pair and the icon to the text, handing
 * each the area left over; DrawHtmlText does both the measuring and the drawing. Painting also
 * records the link and arrow rectangles, and the mouse handlers test against those, so there is
 * nothing to hit before the first paint. A press on an arrow starts a capture and two timers in
 * turn, and release, capture loss or destruction ends them through StopRepeat.
 */
#include "ui/controls/htmltextctrl.h"

#include <algorithm>

#include "base/gdihelpers.h"
#include "base/syshelpers.h"
#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/markuplayoutgdi.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"

namespace {

// Between the arrow pair and the text.
const int kArrowGap = 8;

}  // namespace

BEGIN_MESSAGE_MAP(CHtmlTextCtrl, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    // A double click is a second press: the button's own handling would
    // keep the pressed state and the capture that this control never
    // releases.
    FW_MSG(WM_LBUTTONDBLCLK, p_->OnLButtonDown((UINT)c_.wParam, FW_PT(c_.lParam));)
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHtmlTextCtrl::CHtmlTextCtrl()
    : m_clrBlue(GetThemeColor(THEME_BLUE_TEXT)), m_clrBlueDisabled(GetThemeColor(THEME_BLUE_DISABLED)), m_clrRed(GetThemeColor(THEME_RED_TEXT)),
      m_clrLink(GetThemeColor(THEME_LINK)), m_clrLine(GetThemeColor(THEME_RULE_LINE)), m_clrArrow(GetThemeColor(THEME_ARROW)),
      m_nBigSize(GetThemeStyle(THEME_STYLE_LARGE_FONT))
{
    m_hCursor = GetKitHandCursor();
}

// All three modes run the same layout, so sizes measured first fit what is drawn later. The two
// measuring modes return before m_linkRects is touched, since the final position is known only
// when drawing.
int CHtmlTextCtrl::DrawHtmlText(CDC* dc, int mode, LPCSTR text, int left, int top, int right, int bottom)
{
    // Declared outside the branch because text points into it until the function ends.
    CString own;
    if (!text || !*text) {
        own = GetWindowText();
        text = own.GetString();
    }
    CMarkupFontSet fonts;
    fonts.Reset(m_logFont, m_nBigSize, false, dc->m_hDC);
    // Keeps the default font, so the next call starts from a named one.
    if (!m_logFont.lfFaceName[0])
        m_logFont = fonts.Base();

    bool enabled = m_hWnd && IsWindowEnabled();
    HtmlTextParams params;
    params.rect = {left, top, right, bottom};
    params.innerMargin = m_nInnerMargin;
    params.tabPos = m_nTabPos;
    params.underlineLinks = m_bUnderlineLinks != FALSE;
    params.colors.text = m_clrText;
    // A disabled control greys its links; blue text switches to the disabled shade only when the
    // text has no links.
    params.colors.blue = (enabled || HtmlTextHasLinks(text)) ? m_clrBlue : m_clrBlueDisabled;
    params.colors.red = m_clrRed;
    params.colors.green = m_clrGreen;
    params.colors.gray = m_clrGray;
    params.colors.link = enabled ? m_clrLink : m_clrGray;
    params.colors.line = m_clrLine;
    params.colors.grayLine = GetThemeColor(THEME_PANEL_LINE);
    params.colors.mark = m_clrMark;

    HtmlTextLayout layout;
    CGdiTextMeasurer measurer(dc->m_hDC, fonts);
    LayoutHtmlText(text, params, measurer, layout);
    m_nLineHeight = layout.lineHeight;
    if (mode == kModeHeight)
        return layout.height;
    if (mode == kModeWidth)
        return layout.width;

    bool transparent = m_clrBack == kKitTransparent;
    dc->SetBkMode(TRANSPARENT);
    for (const HtmlTextStep& s : layout.steps) {
        switch (s.kind) {
        case HtmlTextStep::Word: {
            // The mark goes down first, or it would cover the word.
            if (s.marked)
                dc->FillSolidRect(&s.markRect, m_clrMark);
            CDCSelect font(dc->m_hDC, fonts.Get(s.font));
            dc->SetTextColor(s.color);
            DrawMarkupWord(dc->m_hDC, s.text, s.rect, s.rightAligned);
            break;
        }
        case HtmlTextStep::Square: {
            CPen pen(PS_SOLID, 1, 0xA0A0A0);
            CBrush brush(s.color);
            // Pen and brush outlive their selections, which are destroyed first in reverse order
            // of declaration.
            CDCSelect p(dc, &pen);
            CDCSelect b(dc, &brush);
            dc->Rectangle(&s.rect);
            break;
        }
        case HtmlTextStep::Line: {
            CPen pen(PS_SOLID, 1, s.color);
            CDCSelect p(dc, &pen);
            dc->MoveTo(s.rect.left, s.rect.top);
            dc->LineTo(s.rect.right, s.rect.top);
            break;
        }
        case HtmlTextStep::Icon:
            // The strip is created in DrawItem for one opaque background, so a transparent control
            // shows no inline icons.
            if (!transparent && m_inlineIcons.GetSafeHandle() && s.number < m_inlineIcons.GetImageCount())
                m_inlineIcons.DrawOnBackground(dc, s.number, 0, m_clrBack, s.rect.right - s.rect.left, s.rect.left,
                                               s.rect.top);
            break;
        }
    }
    // Replaced as a whole at each drawing; the index of a rectangle is the link number that
    // m_linkMenus and m_nClickedLink use.
    m_linkRects.RemoveAll();
    for (const RECT& r : layout.linkRects)
        m_linkRects.Add(r);
    return layout.height;
}

int CHtmlTextCtrl::ReferenceSize()
{
    // Height of the large font, but at least 32; the upper limit for the arrows and the automatic
    // icon size.
    TEXTMETRICA tm;
    GetFontTextMetrics(&tm, m_nBigSize, "");
    return std::max(32, (int)tm.tmHeight);
}

void CHtmlTextCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* screen = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left, height = client.bottom - client.top;
    bool transparent = m_clrBack == kKitTransparent;

    CBitmapDC memory;
    CDC* dc = screen;
    if (!transparent) {
        // The icons are coloured for one background and must be made again when m_clrBack changes.
        if (!m_inlineIcons.GetSafeHandle() || m_clrInlineBack != m_clrBack) {
            COLORREF forWhite = GetColorLuminance(m_clrBack) < 151 ? 0xFFFFFF : 0x141414;
            m_inlineIcons.CreateColored(kInlineIconStrip, m_clrBack, forWhite, 32);
            m_clrInlineBack = m_clrBack;
        }
        // If the buffer can't be created, dc stays the screen and the control is drawn there
        // directly.
        if (memory.Create(screen, width, height))
            dc = &memory;
    } else {
        AskParentToRepaint(this);
    }

    if (!transparent) {
        if (m_bGradient)
            FillGradientRect(dc->m_hDC, m_clrBack, 0xFFFFFF, 0, 0, width, height);
        else
            dc->FillSolidRect(&client, m_clrBack);
    }

    if (m_nIcon >= 0 && m_nIconBitmap && !m_iconList.GetSafeHandle()) {
        // The height is rounded down to a multiple of 8 and kept between 16 and the reference
        // size. With a reference of 32, a height of 30 gives 24, 45 gives 32 and 12 gives 16.
        if (m_bAutoIconSize && !transparent)
            m_nIconSize = std::min(ReferenceSize(), std::max(16, height / 8 * 8));
        m_iconList.CreateThemed(m_nIconBitmap, m_clrBack, m_nIconSize);
    }

    RECT area = client;
    // BS_CENTER contains the bit of BS_RIGHT, so a centred button has to be ruled out separately.
    bool right = (GetStyle() & BS_RIGHT) == BS_RIGHT && (GetStyle() & BS_CENTER) != BS_CENTER;
    // Emptied even without arrows, so none from an earlier paint can be hit.
    m_arrowRects.RemoveAll();
    if (m_bArrows) {
        // The height limits the size, but never below 16: with a reference of 32, heights of 60,
        // 24 and 10 give 32, 24 and 16.
        int size = std::max(16, std::min(ReferenceSize(), height));
        if (m_nArrowListSize != size || !m_arrowsOn.GetSafeHandle()) {
            COLORREF back = transparent ? GetSysColor(COLOR_BTNFACE) : m_clrBack;
            COLORREF off = ShiftColor(back, GetColorLuminance(back) < 221 ? 30 : -30);
            m_arrowsOn.CreateColored(kArrowStrip, back, m_clrArrow, size);
            m_arrowsOff.CreateColored(kArrowStrip, back, off, size);
            m_nArrowListSize = size;
        }
        m_nArrowSize = size;
        // In a client 300 wide with arrows of 32, a right-aligned control puts them at 228 and 260
        // and ends the text area at 220. On the left they stand at 0 and 32 and the text area
        // starts at 72. A transparent control keeps them on the left in either case.
        int x = (right && !transparent) ? client.right - 2 * size - 8 : client.left;
        int y = m_nIconAlign == 4 ? (height - size) / 2 : m_nIconAlign == 8 ? height - size
                                                                            : 0;
        CNewImageList& list = m_bArrowsEnabled ? m_arrowsOn : m_arrowsOff;
        for (int i = 0; i < 2; ++i) {
            RECT r = {x + i * size, y, x + (i + 1) * size, y + size};
            m_arrowRects.Add(r);
            POINT p = {r.left, r.top};
            if (list.GetSafeHandle())
                list.Draw(dc, i, p, ILD_TRANSPARENT);
        }
        if (right && !transparent)
            area.right = x - kArrowGap;
        else
            area.left = client.left + 2 * size + kArrowGap;
    }

    CString text = GetWindowText();
    // The height depends on the wrapping, so it is measured again after a text change or once
    // OnSize has cleared the flag.
    if (!m_bHeightValid || text.Compare(m_strText) != 0) {
        m_nTextHeight = DrawHtmlText(dc, kModeHeight, text, area.left, area.top, area.right, area.bottom);
        m_strText = text;
        m_bHeightValid = TRUE;
    }

    bool hasIcon = m_nIcon >= 0 && m_iconList.GetSafeHandle();
    int iconSize = m_nIconSize;
    // The icon takes its size plus a fifth, 38 for 32. A transparent control reserves this as long
    // as the icon list exists, even with m_nIcon below 0, so its text does not move.
    int iconShift = transparent ? (m_iconList.GetSafeHandle() ? iconSize + iconSize / 5 : 0)
                                : (hasIcon ? iconSize + iconSize / 5 : 0);
    int blockLeft = area.left;
    if (right || m_bHCenter) {
        // A text 100 wide with margins of 4 and a shift of 38 makes a block of 146. In an area of
        // 300 that leaves 154: right alignment moves the block by 154, centring by 77. A
        // transparent control leaves the icon out, as it stands at the client's left edge. A block
        // wider than the area stays at the left.
        int blockWidth = DrawHtmlText(dc, kModeWidth, text, area.left, area.top, area.right, area.bottom) +
                         2 * m_nInnerMargin + (transparent ? 0 : iconShift);
        int room = area.right - area.left - blockWidth;
        if (room > 0)
            blockLeft = area.left + (right ? room : room / 2);
    }
    int blockTop = area.top;
    int areaHeight = area.bottom - area.top;
    // Bottom alignment wins over centring. Text too high to be centred starts at the top, so its
    // first lines stay visible.
    if (m_bBottom)
        blockTop = area.bottom - m_nTextHeight - 1;
    else if (m_bVCenter && m_nTextHeight < areaHeight)
        blockTop = area.top + (areaHeight - m_nTextHeight) / 2;

    if (hasIcon) {
        int x = transparent ? client.left + 1 : blockLeft;
        int y = m_nIconAlign == 4 ? (height - iconSize) / 2 : m_nIconAlign == 8 ? height - iconSize
                                                                                : 0;
        POINT p = {x, y};
        m_iconList.Draw(dc, m_nIcon, p, ILD_TRANSPARENT);
    }
    // Added after the icon is drawn, because the icon takes the unshifted position.
    blockLeft += iconShift;

    DrawHtmlText(dc, kModeDraw, text, blockLeft, blockTop, area.right, area.bottom);

    if (m_bFrame) {
        CPen pen(PS_SOLID, 1, m_clrFrame);
        CDCSelect p(dc, &pen);
        // Rectangle also fills its inside; the empty brush keeps the text visible.
        CDCSelect b(dc->m_hDC, GetStockObject(NULL_BRUSH));
        dc->Rectangle(&client);
    }
    if (m_bFocusable && (dis->itemState & ODS_FOCUS)) {
        RECT focus = client;
        // Moved inwards so that the focus rectangle does not invert the frame.
        if (m_bFrame)
            InflateRect(&focus, -1, -1);
        dc->DrawFocusRect(&focus);
    }
    if (dc == &memory)
        memory.Draw(screen, 0, 0);
}

int CHtmlTextCtrl::LinkAt(CPoint p) const
{
    return m_linkRects.HitTest(p.x, p.y);
}

int CHtmlTextCtrl::ArrowAt(CPoint p) const
{
    // Disabled arrows keep their rectangles for drawing but can't be hit.
    if (!m_bArrows || !m_bArrowsEnabled)
        return -1;
    return m_arrowRects.HitTest(p.x, p.y);
}

void CHtmlTextCtrl::PostClick()
{
    CWnd* parent = GetParent();
    // Posted, not sent: the parent reacts after the current handler has returned and finds the
    // members in their final state.
    if (parent && parent->m_hWnd)
        ::PostMessageA(parent->m_hWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

void CHtmlTextCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if ((ArrowAt(point) >= 0 || LinkAt(point) >= 0) && m_hCursor)
        ::SetCursor(m_hCursor);
}

// An arrow acts on the press, a plain link on the release, and a link with a menu opens it here.
// Default is not called, so the button class never enters its pressed state.
void CHtmlTextCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    int arrow = ArrowAt(point);
    int link = LinkAt(point);
    m_nPressedLink = link;
    m_nClickedLink = link;
    if (m_bFocusable)
        SetFocus();
    if (arrow >= 0) {
        m_nArrowHit = arrow;
        m_bRepeatActive = TRUE;
        m_nRepeatPhase = 1;
        PostClick();
        // Brings the release to OnLButtonUp even if the pointer has left the window.
        SetCapture();
        m_bCapture = TRUE;
        int delay = 0;
        ::SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
        // The system setting runs from 0 to 3, which gives 250 to 1000 ms.
        m_nTimer = SetTimer(kHtmlTextRepeatDelayTimer, delay * 250 + 250);
        return;
    }
    // The menu list may be shorter than the link list; a missing entry or a 0 means no menu.
    if (link >= 0 && link < (int)m_linkMenus.GetSize() && m_linkMenus[link])
        ShowLinkMenu(link);
}

void CHtmlTextCtrl::ShowLinkMenu(int link)
{
    CMetroMenu menu;
    if (!menu.LoadMenu(m_linkMenus[link]))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    RECT r = m_linkRects.GetAt(link);
    bool right = (GetStyle() & BS_RIGHT) == BS_RIGHT && (GetStyle() & BS_CENTER) != BS_CENTER;
    POINT p = {right ? r.right : r.left, r.bottom + 3};
    ClientToScreen(&p);
    CWnd* target = m_pMenuTarget ? m_pMenuTarget : GetParent();
    UINT flags = (right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_LEFTBUTTON;
    if (GetThemeStyle(THEME_STYLE_LOOK) == 0) {
        popup->TrackPopupMenu(flags, p.x, p.y, target);
        return;
    }
    menu.MakeOwnerDraw(popup, 1);
    menu.SetFontSize(100);
    // The global points to a local menu, so it has to be put back before that menu is destroyed;
    // restoring the former value also keeps an outer menu working.
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    popup->TrackPopupMenu(flags, p.x, p.y, target);
    ActiveOwnerDrawMenu = previous;
}

// May be called in any state, also when nothing is running.
void CHtmlTextCtrl::StopRepeat()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    m_bRepeatActive = FALSE;
    m_nRepeatPhase = 0;
    if (m_bCapture) {
        // The flags are cleared before the release because ReleaseCapture sends WM_CAPTURECHANGED
        // at once, and OnCaptureChanged must then find the repeat already ended.
        m_bCapture = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
}

void CHtmlTextCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    // The press has already posted its step, so the release posts nothing more.
    if (m_bRepeatActive) {
        StopRepeat();
        return;
    }
    int link = LinkAt(point);
    RECT client;
    GetClientRect(&client);
    bool inside = PtInRect(&client, point) != FALSE;
    // Press and release must meet on the same link, so dragging off it cancels the click. Without
    // links the whole client area counts.
    if ((link >= 0 && link == m_nPressedLink) || (m_linkRects.GetSize() == 0 && inside))
        PostClick();
    // May follow PostClick because the posted message is read later.
    m_nClickedLink = link;
    m_nPressedLink = -1;
}

void CHtmlTextCtrl::ArrowStep()
{
    // The timer brings no position, so the pointer is read afresh. Off the arrows nothing is
    // posted but the timer goes on, and sliding to the other arrow changes the direction.
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    int arrow = ArrowAt(CPoint(p.x, p.y));
    if (arrow >= 0) {
        m_nArrowHit = arrow;
        PostClick();
    }
}

void CHtmlTextCtrl::OnTimer(UINT_PTR id)
{
    if (!m_bRepeatActive || (id != kHtmlTextRepeatDelayTimer && id != kHtmlTextRepeatTimer)) {
        Default();
        return;
    }
    if (id == kHtmlTextRepeatDelayTimer) {
        // The first timer fires once and hands over to the repeating one; m_nTimer takes the new
        // id so that StopRepeat ends the right timer.
        KillTimer(kHtmlTextRepeatDelayTimer);
        int speed = 0;
        ::SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
        // Speeds run from 0 to 31, giving intervals from 400 down to 28 ms.
        m_nTimer = SetTimer(kHtmlTextRepeatTimer, std::max(1, 400 - 12 * speed));
        m_nRepeatPhase = 2;
    }
    ArrowStep();
}

void CHtmlTextCtrl::OnCaptureChanged(CWnd* other)
{
    if (m_bRepeatActive && (!other || other->m_hWnd != m_hWnd)) {
        // The capture already belongs to another window or to none, so StopRepeat must not release
        // it.
        m_bCapture = FALSE;
        StopRepeat();
    }
    Default();
}

void CHtmlTextCtrl::OnSize(UINT type, int cx, int cy)
{
    // A new width changes the wrapping and a new height the automatic icon size, so both are
    // worked out again at the next paint.
    m_bHeightValid = FALSE;
    m_iconList.DeleteImageList();
    Default();
}

void CHtmlTextCtrl::OnDestroy()
{
    // Done while the window still exists, since the timer and the capture belong to it.
    StopRepeat();
    m_iconList.DeleteImageList();
    Default();
}

BOOL CHtmlTextCtrl::PreTranslateMessage(MSG* msg)
{
    // Taken before the dialog sees the key, so Enter does not trigger its default button.
    if (m_bFocusable && msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_DOWN)) {
        PostClick();
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}
