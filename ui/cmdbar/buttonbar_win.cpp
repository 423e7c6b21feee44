/*
 * Paints the bar and turns mouse input into commands or drop-down menus. BuildButtons fills the
 * texts and marks the layout stale; the next DrawItem sets the rectangles, and HitTest reads those
 * same rectangles, so a click is matched against what was last painted. A button with a menu runs
 * it inside the button-down handler, while a plain button posts its command on release. m_nHot and
 * m_nPressed carry the state between handlers and go back to -1 when a click or menu ends.
 */
#include "ui/cmdbar/buttonbar.h"

#include <algorithm>

#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/cmdbar/metromenu.h"

namespace {

const UINT kBarArrows = 24579;  // up, down, right; 10 x 10

// Owns both fonts, so it has to outlive any selection of them into a device context.
struct BarFonts {
    CXFont normal, bold;
    explicit BarFonts(HDC dc)
    {
        normal.CreatePointFont(90, GetUIFontName(), dc);
        bold.CreateBoldPointFont(90, GetUIFontName(), dc);
    }
    HGDIOBJ Get(BOOL isBold) const
    {
        HFONT f = isBold ? bold.GetSafeHandle() : normal.GetSafeHandle();
        return f ? (HGDIOBJ)f : ::GetStockObject(DEFAULT_GUI_FONT);
    }
};

}  // namespace

BEGIN_MESSAGE_MAP(CButtonBar, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CButtonBar::BuildButtons()
{
    CString caption = GetWindowText();
    m_nCount = SplitButtonBarCaption(caption, m_Texts, m_bBold);
    SetWindowText("");
    m_bLayoutNeeded = TRUE;
}

int CButtonBar::HitTest(CPoint point) const
{
    for (int i = 0; i < m_nCount; i++) {
        if (::PtInRect(&m_Rects[i], point))
            return i;
    }
    return -1;
}

void CButtonBar::Layout(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    BarFonts fonts(dc->m_hDC);
    // Normal texts are measured in the bold font too, so a button's width does not depend on its
    // bold flag.
    CDCSelect select(dc->m_hDC, fonts.Get(TRUE));
    int widths[kMaxBarButtons];
    BOOL menus[kMaxBarButtons];
    for (int i = 0; i < m_nCount; i++) {
        widths[i] = dc->GetTextExtent(m_Texts[i]).cx;
        menus[i] = m_nMenuId[i] != 0;
    }
    LayoutButtonBar(client, widths, menus, m_nCount, dc->GetTextExtent("A", 1).cx, m_nAlign, m_Rects);
    m_bLayoutNeeded = FALSE;
}

void CButtonBar::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    CBitmapDC mem(dc, client.right, client.bottom);
    if (!mem.m_hDC)
        return;
    if (m_bLayoutNeeded)
        Layout(&mem);
    // Tried again at the next paint while there is no list; until then the bar is drawn without
    // arrows.
    if (!m_Arrows.GetSafeHandle()) {
        CNewBitmapX strip;
        if (strip.LoadBitmap(kBarArrows) && m_Arrows.Create(10, 10, ILC_COLOR24 | ILC_MASK, 3, 1))
            m_Arrows.Add(&strip, kKitMaskColor);
    }

    mem.FillSolidRect(&client, m_Background);
    BarFonts fonts(mem.m_hDC);
    mem.SetBkMode(TRANSPARENT);
    CPen separator(PS_SOLID, 1, m_SeparatorColor);
    for (int i = 0; i < m_nCount; i++) {
        RECT r = m_Rects[i];
        const BOOL pressedOrToggled = i == m_nPressed || m_bToggled[i];
        // While one button is held down, another one under the pointer does not light up.
        const BOOL hot = !m_bDisabled[i] && ((i == m_nHot && m_nPressed < 0) || pressedOrToggled);
        if (hot)
            mem.FillSolidRect(&r, m_HotFill);
        if (!m_bDisabled[i] && pressedOrToggled) {
            CBrush frame(m_FrameColor);
            mem.FrameRect(&r, &frame);
        }
        {
            CDCSelect p(&mem, &separator);
            // Either way the line falls into the 1 pixel gap LayoutButtonBar leaves beside a
            // button.
            const int x = m_nAlign == 2 ? r.left - 1 : r.right;
            mem.MoveTo(x, r.top + 1);
            mem.LineTo(x, r.bottom - 1);
        }
        CDCSelect font(mem.m_hDC, fonts.Get(m_bBold[i]));
        mem.SetTextColor(hot ? m_HotText : m_bDisabled[i] ? m_DisabledText
                                                          : m_TextColor);
        if (pressedOrToggled && !m_bDisabled[i])
            ::OffsetRect(&r, 1, 0);
        const int textWidth = mem.GetTextExtent(m_Texts[i]).cx;
        // Centred over the whole button, arrow space included. A bold text 40 wide in a button of
        // 84 starts 22 in, and its arrow at 22 + 40 + 3 = 65.
        RECT t = {r.left + (r.right - r.left - textWidth) / 2, r.top, r.right, r.bottom};
        mem.DrawText(m_Texts[i], &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if ((m_nMenuId[i] || m_bToggled[i]) && m_Arrows.GetSafeHandle()) {
            int image = m_bToggled[i] ? 2 : m_bMenusUp ? 0
                                                       : 1;
            m_Arrows.Draw(&mem, image, CPoint(t.left + textWidth + 3, r.top + (r.bottom - r.top - 10) / 2),
                          ILD_NORMAL);
        }
    }
    mem.Draw(dc, 0, 0);
}

void CButtonBar::OnSize(UINT type, int cx, int cy)
{
    HookButton::OnSize(type, cx, cy);
    m_bLayoutNeeded = TRUE;
}

void CButtonBar::OnMouseMove(UINT, CPoint point)
{
    int hit = HitTest(point);
    if (hit != m_nHot) {
        m_nHot = hit;
        Repaint();
    }
}

CWnd* CButtonBar::GetCommandOwner() const
{
    return m_bOwnerIsFrame ? GetTopLevelParent() : GetParent();
}

void CButtonBar::OnLButtonDown(UINT, CPoint point)
{
    // With the capture, the release arrives here even when the pointer has left the bar, and can
    // clear the pressed state.
    SetCapture();
    m_bCaptured = TRUE;
    int hit = HitTest(point);
    if (hit != m_nPressed) {
        m_nPressed = hit;
        Repaint();
    }
    if (hit >= 0 && m_nMenuId[hit])
        ShowMenu(hit);
}

void CButtonBar::ShowMenu(int index)
{
    CMetroMenu menu;
    if (menu.LoadMenu(m_nMenuId[index])) {
        menu.MakeOwnerDraw(&menu, 1);
        menu.m_nIconWidth = menu.m_nIconHeight = 16;
        menu.m_nFontSize = 90;
        menu.m_normalImages.DeleteImageList();
        menu.m_highlightImages.DeleteImageList();
        CWnd* owner = GetCommandOwner();
        // A popup menu closes on a click elsewhere only when its owner is in the foreground.
        if (m_bOwnerIsFrame && owner)
            owner->SetForegroundWindow();
        RECT r = m_Rects[index];
        // TrackPopupMenu takes screen coordinates and follows the mouse itself, so the capture
        // from OnLButtonDown is given up before it.
        ClientToScreen(&r);
        ::ReleaseCapture();
        m_bCaptured = FALSE;
        // The menu is a local object, so the global pointer must be put back before it goes.
        CMetroMenu* previous = ActiveOwnerDrawMenu;
        ActiveOwnerDrawMenu = &menu;
        if (CMenu* popup = menu.GetSubMenu(0)) {
            if (m_bMenusUp)
                popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, r.left, r.top, owner);
            else
                popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, owner);
        }
        ActiveOwnerDrawMenu = previous;
        menu.DestroyMenu();
    }
    // The menu may have taken the button-up message, so the pressed state is cleared here and not
    // left to OnLButtonUp.
    m_nHot = m_nPressed = -1;
    Repaint();
}

void CButtonBar::OnLButtonUp(UINT, CPoint point)
{
    if (m_bCaptured || ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_bCaptured = FALSE;
    const int pressed = m_nPressed;
    // A press on one button released over another does nothing. A button with a menu is left out
    // because the menu has already run.
    if (pressed >= 0 && HitTest(point) == pressed && !m_nMenuId[pressed] && m_nCommand[pressed] && !m_bDisabled[pressed]) {
        // Posted, so the command's handler runs only after the state below has been reset and
        // painted.
        if (CWnd* owner = GetCommandOwner())
            owner->PostMessage(WM_COMMAND, (WPARAM)(WORD)m_nCommand[pressed], 0);
    }
    m_nHot = m_nPressed = -1;
    Repaint();
}

void CButtonBar::OnDestroy()
{
    m_Arrows.DeleteImageList();
    HookButton::OnDestroy();
}
