/*
 * Paints three kinds of owner-drawn button and follows the mouse for them. Mouse handlers change
 * state flags and ask for a repaint; DrawItem then reads those flags, the public colours and the
 * window text. Two of the classes hold the mouse capture while hovered, because a window otherwise
 * gets no mouse move once the pointer has left it. Image lists and icons are loaded at the first
 * paint that needs them and then reused. Apart from the classic look, drawing goes to a memory
 * bitmap first and reaches the screen in one copy.
 */
#include "ui/controls/buttons.h"

#include <algorithm>

#include "base/syshelpers.h"
#include "base/xfont.h"
#include "ui/controls/buttons_logic.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/core/theme.h"

namespace {

const UINT kDropDownArrows = 24675;  // two 16 x 8 arrows, white on black
const int kDropDownWidth = 30;

// With the capture held, points outside the window arrive too, with negative or too large
// coordinates. PtInRect leaves out the right and bottom edges, so in a client area 100 wide x = 99
// is inside and x = 100 is not.
bool PointInClient(const CWnd* wnd, CPoint point)
{
    RECT rc;
    wnd->GetClientRect(&rc);
    return ::PtInRect(&rc, point) != FALSE;
}

}  // namespace

// ---- CNewButtonCtrl2

BEGIN_MESSAGE_MAP(CNewButtonCtrl2, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CNewButtonCtrl2::CNewButtonCtrl2()
    : m_BorderColor(GetThemeColor(THEME_BUTTON_BORDER)), m_FillColor(GetThemeColor(THEME_BUTTON_FILL)), m_TextColor(GetThemeColor(THEME_BUTTON_TEXT)),
      m_DisabledBorderColor(GetThemeColor(THEME_BUTTON_DISABLED_BORDER)), m_DisabledFillColor(GetThemeColor(THEME_BUTTON_DISABLED_FILL)),
      m_DisabledTextColor(GetThemeColor(THEME_DISABLED_TEXT)), m_HoverFrameColor(GetThemeColor(THEME_ACCENT)),
      m_HoverTextColor(GetThemeColor(THEME_ACCENT_TEXT))
{
}

// Entering takes the capture, leaving gives it back, and just these two changes repaint. Call it
// before Default(), as the handlers do, so that the standard button code sees the capture already
// settled.
void CNewButtonCtrl2::TrackHover(CPoint point)
{
    if (PointInClient(this, point)) {
        if (HCURSOR hand = GetKitHandCursor())
            ::SetCursor(hand);
        if (!m_bHovering) {
            m_bHovering = TRUE;
            SetCapture();
            Invalidate(FALSE);
        } else if (::GetCapture() != m_hWnd) {
            // Something else may have taken the capture while the flag stayed set; without taking
            // it again the button would miss the pointer leaving and stay highlighted.
            SetCapture();
        }
    } else if (m_bHovering) {
        m_bHovering = FALSE;
        ::ReleaseCapture();
        Invalidate(FALSE);
    }
}

BOOL CNewButtonCtrl2::InDropDown(CPoint point) const
{
    RECT rc;
    GetClientRect(&rc);
    // In a client area 120 wide the part covers x = 90 to 89 + 30 = 119. A button narrower than 30
    // pixels counts as drop-down part all over.
    rc.left = std::max<LONG>(rc.left, rc.right - kDropDownWidth);
    return ::PtInRect(&rc, point);
}

void CNewButtonCtrl2::OnMouseMove(UINT, CPoint point)
{
    TrackHover(point);
    Default();
}

void CNewButtonCtrl2::OnLButtonDown(UINT, CPoint point)
{
    TrackHover(point);
    if (m_bHasDropDown)
        m_bDropDownHit = InDropDown(point);
    Default();
}

void CNewButtonCtrl2::OnLButtonUp(UINT, CPoint point)
{
    // The capture is not released here, since the standard button code does that in Default(). If
    // the pointer stays on the button, the next mouse move turns the hover state on again.
    if (m_bHovering) {
        m_bHovering = FALSE;
        Invalidate(FALSE);
    }
    // The flag stays TRUE only when press and release both fall into the drop-down part. It must
    // be settled before Default(), which sends the click notification, so that the owner's handler
    // can read it.
    if (m_bHasDropDown && m_bDropDownHit)
        m_bDropDownHit = InDropDown(point);
    Default();
}

void CNewButtonCtrl2::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    // Look 1 is the metro button with a gradient, look 2 the same in one flat colour; other values
    // give the classic look.
    const int style = GetThemeStyle(THEME_STYLE_LOOK);
    if (style == 1 || style == 2)
        DrawMetro(dc, dis->rcItem, dis, style);
    else
        DrawClassic(dc, dis->rcItem, dis);
}

// Both looks end here. The caller sets the text colour beforehand and passes a rectangle already
// cut down for images and arrows. An "&" in the caption marks the access key, as DT_NOPREFIX is
// not given.
void CNewButtonCtrl2::DrawCaption(CDC* dc, RECT r, UINT extraFormat)
{
    ButtonCaption c = ParseButtonCaption(GetWindowText());
    CXFont font;
    if (c.m_bBig || c.m_bBold) {
        LOGFONTA lf;
        GetPointFontLogFont(&lf, 90, GetUIFontName());
        // "<big>" means 10 points instead of 9. The negative height asks for character height
        // without internal leading: at 96 dpi 10 * 96 / 72 = 13, so -13.
        if (c.m_bBig)
            lf.lfHeight = -(10 * dc->GetDeviceCaps(LOGPIXELSY) / 72);
        if (c.m_bBold)
            lf.lfWeight = FW_BOLD;
        font.CreateFontIndirect(&lf);
    } else {
        font.CreatePointFont(90, GetUIFontName());
    }
    CDCSelect select(dc->m_hDC, font);
    dc->SetBkMode(TRANSPARENT);
    r.left += 4;
    r.right -= 4;
    dc->DrawText(c.m_Text, &r, DT_SINGLELINE | DT_VCENTER | (c.m_bLeft ? DT_LEFT : DT_CENTER) | extraFormat);
}

void CNewButtonCtrl2::DrawClassic(CDC* dc, RECT r, const LPDRAWITEMSTRUCT dis)
{
    const BOOL disabled = (dis->itemState & ODS_DISABLED) != 0;
    const COLORREF text = disabled ? m_DisabledTextColor : m_bHovering ? m_HoverTextColor
                                                                       : m_TextColor;
    const COLORREF border = disabled ? m_DisabledBorderColor : m_BorderColor;
    const COLORREF fill = disabled ? m_DisabledFillColor : m_FillColor;
    const COLORREF shade = GetClassicShadeColor(fill);

    // With the hollow brush RoundRect draws outlines only, so the focus and hover frames leave the
    // inside alone. The block that fills the face selects its own brush for that one call.
    CDCSelect hollow(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
    if (dis->itemAction & ODA_FOCUS) {
        CPen pen(PS_SOLID, 1, GetThemeColor(THEME_SELECTION_BACK));
        CDCSelect p(dc, &pen);
        dc->RoundRect(r.left, r.top, r.right, r.bottom, 5, 5);
        ::InflateRect(&r, -1, -1);
    }
    {
        CPen pen(PS_SOLID, 1, border);
        CBrush brush(fill);
        CDCSelect p(dc, &pen);
        CDCSelect b(dc, &brush);
        dc->RoundRect(r.left, r.top, r.right, r.bottom, 5, 5);
    }
    RECT content = r;
    // A pressed button gets a shade line along its left and top edge, and image and caption move 2
    // pixels right and down. Pressed wins over hovering, so the hover rings are absent meanwhile.
    if (dis->itemState & ODS_SELECTED) {
        CPen pen(PS_SOLID, 1, shade);
        CDCSelect p(dc, &pen);
        dc->MoveTo(r.left + 1, r.bottom - 3);
        dc->LineTo(r.left + 1, r.top + 1);
        dc->LineTo(r.right - 2, r.top + 1);
        ::OffsetRect(&content, 2, 2);
    } else if (m_bHovering && !disabled) {
        CPen outer(PS_SOLID, 1, m_HoverFrameColor);
        // The inner ring lies halfway between face and frame colour to soften the edge: channels
        // 255 and 55 give 155.
        CPen inner(PS_SOLID, 1, MeanColor(fill, m_HoverFrameColor));
        CDCSelect p(dc, &outer);
        dc->RoundRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, 5, 5);
        dc->SelectObject(&inner);
        dc->RoundRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, 5, 5);
    }
    if (m_nImage >= 0) {
        // If the strip cannot be loaded the handle stays null, and the next paint tries again. The
        // caption moves right by 23 pixels either way, so the layout does not depend on the load.
        if (!m_Images.GetSafeHandle()) {
            CNewBitmapX strip;
            if (strip.LoadBitmap(GetThemeBitmap(THEME_BMP_COMMANDS_16)) && m_Images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1))
                m_Images.Add(&strip, kKitMaskColor);
        }
        if (m_Images.GetSafeHandle()) {
            int y = content.top + (content.bottom - content.top - 16) / 2;
            m_Images.Draw(dc, m_nImage, CPoint(content.left + 3, y), ILD_NORMAL);
        }
        content.left += 3 + 20;
    }
    dc->SetTextColor(text);
    DrawCaption(dc, content, 0);
}

// The whole button is composed in memory on a ground of kKitMaskColor, which the final
// TransparentBlt leaves out. What lies outside the rounded corners thus keeps the pixels already
// on the screen. No colour of the button may equal the mask colour, or holes would appear.
void CNewButtonCtrl2::DrawMetro(CDC* dc, const RECT& item, const LPDRAWITEMSTRUCT dis, int style)
{
    const int cx = item.right - item.left, cy = item.bottom - item.top;
    if (cx <= 0 || cy <= 0)
        return;
    CBitmapDC mem(dc, cx, cy);
    if (!mem.m_hDC)
        return;
    const RECT r = {0, 0, cx, cy};
    mem.FillSolidRect(&r, kKitMaskColor);

    const BOOL disabled = (dis->itemState & ODS_DISABLED) != 0;
    const BOOL pressed = (dis->itemState & ODS_SELECTED) != 0;
    const MetroButtonColors colors = GetMetroButtonColors(m_FillColor, m_HoverFrameColor, m_bHovering, disabled);
    {
        CRgn clip;
        // A region leaves out its right and bottom edge, hence the extra pixel; with plain cx and
        // cy the clip would end one pixel short of the bitmap.
        clip.Attach(::CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 4, 4));
        mem.SelectClipRgn(&clip);
        if (style == 2)
            mem.FillSolidRect(&r, colors.m_Top);
        else
            FillGradient(&mem, colors.m_Top, colors.m_Bottom, 0, 0, cx, cy);
        if (pressed) {
            CPen pen(PS_SOLID, 1, ShiftColor(m_BorderColor, -10));
            CDCSelect p(&mem, &pen);
            CDCSelect b(mem.m_hDC, ::GetStockObject(NULL_BRUSH));
            // The right and bottom sides of this rectangle fall on the last column and row, where
            // the border drawn next covers them. What remains is a darker line inside the left and
            // top edge.
            mem.Rectangle(1, 1, cx, cy);
        }
        mem.SelectClipRgn(nullptr);
    }
    {
        CPen pen(PS_SOLID, 1, m_BorderColor);
        CDCSelect p(&mem, &pen);
        CDCSelect b(mem.m_hDC, ::GetStockObject(NULL_BRUSH));
        mem.RoundRect(0, 0, cx, cy, 4, 4);
    }
    RECT text = r;
    if (pressed)
        ::OffsetRect(&text, 1, 1);
    // An arrow without a drop-down part takes 23 pixels, because it starts at cx - 30 + 7 = cx -
    // 23; the caption ends where the arrow begins.
    if (m_bHasDropDown)
        text.right -= kDropDownWidth;
    else if (m_bArrowOnly)
        text.right -= 23;
    mem.SetTextColor(colors.m_Text);
    DrawCaption(&mem, text, DT_END_ELLIPSIS);

    if (m_bHasDropDown || m_bArrowOnly) {
        // The arrows are built once, with the fill colour of that moment, so m_FillColor has to be
        // set before the first paint.
        if (!m_Arrows.GetSafeHandle()) {
            CNewBitmapX arrows;
            if (arrows.Load(kDropDownArrows, m_FillColor, 0x141414) && arrows.MakeTransparent(m_FillColor) && m_Arrows.Create(16, 8, ILC_COLOR24 | ILC_MASK, 2, 1))
                m_Arrows.Add(&arrows, kKitMaskColor);
        }
        if (m_bHasDropDown) {
            CPen pen(PS_SOLID, 1, m_BorderColor);
            CDCSelect p(&mem, &pen);
            mem.MoveTo(cx - kDropDownWidth, 2);
            mem.LineTo(cx - kDropDownWidth, cy - 2);
        }
        if (m_Arrows.GetSafeHandle())
            m_Arrows.Draw(&mem, m_bArrowUp ? 0 : 1, CPoint(cx - kDropDownWidth + 7, (cy - 8) / 2), ILD_NORMAL);
    }
    dc->TransparentBlt(item.left, item.top, cx, cy, &mem, 0, 0, cx, cy, kKitMaskColor);
}

// ---- CColoredButton

BEGIN_MESSAGE_MAP(CColoredButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColoredButton::CColoredButton()
    : m_LineColor(GetThemeColor(THEME_FRAME_LINE)), m_HoverFillColor(GetThemeColor(THEME_SELECTION_BACK)), m_HoverTextColor(GetThemeColor(THEME_SELECTION_TEXT)),
      m_hHandCursor(GetKitHandCursor())
{
}

// The "::" is needed because this method hides the free function of the same name. When no colour
// word is found, colours and window text stay as they are; a second call therefore changes nothing
// once the words are gone.
void CColoredButton::ApplyColorWords()
{
    CString text = GetWindowText();
    int row = 0;
    if (!::ApplyColorWords(text, row))
        return;
    m_FillColor = RowColorTable[0][row];
    m_HoverFillColor = RowColorTable[2][row];
    m_HoverTextColor = 0x141414;
    SetWindowText(text);
}

void CColoredButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT r;
    GetClientRect(&r);
    if (r.right <= 0 || r.bottom <= 0)
        return;
    CBitmapDC mem(dc, r.right, r.bottom);
    if (!mem.m_hDC)
        return;

    if (m_nIconBitmapId && !m_IconBitmap.GetSafeHandle()) {
        // Icons are only ever shrunk: one 32 pixels high becomes 24 at the default size, one 16
        // high stays 16.
        if (m_IconBitmap.LoadBitmap(m_nIconBitmapId) && m_nIconSize < m_IconBitmap.GetSize().cy)
            m_IconBitmap.Resize(m_FillColor, m_nIconSize, m_nIconSize);
    }
    const DWORD style = GetStyle();
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so both bits are compared first; testing
    // BS_RIGHT alone would take centred buttons for right-aligned ones.
    const UINT align = (style & BS_CENTER) == BS_CENTER ? DT_CENTER : (style & BS_RIGHT) ? DT_RIGHT
                                                                                         : DT_LEFT;
    const BOOL enabled = IsWindowEnabled();
    COLORREF fill = m_FillColor, text = m_TextColor;
    if (m_bHovering && enabled) {
        fill = m_HoverFillColor;
        text = m_HoverTextColor;
    } else if (!enabled) {
        text = m_DisabledTextColor;
        if (m_DisabledFillColor)
            fill = m_DisabledFillColor;
    }
    CString caption = GetWindowText();
    // The tag is cut from a local copy. The window text keeps it, so every repaint finds it again.
    const BOOL bold = TakeBoldTag(caption);

    mem.FillSolidRect(&r, fill);
    RECT area = r;
    {
        CPen pen(PS_SOLID, 1, m_LineColor);
        CDCSelect p(&mem, &pen);
        if (m_bLineOnTop) {
            mem.MoveTo(0, 0);
            mem.LineTo(r.right, 0);
            area.top++;
        }
        if (m_bLineAtBottom) {
            mem.MoveTo(0, r.bottom - 1);
            mem.LineTo(r.right, r.bottom - 1);
        }
    }
    if (m_bPressed) {
        CPen pen(PS_SOLID, 1, 0x6E6E6E);
        CDCSelect p(&mem, &pen);
        mem.MoveTo(area.left, area.bottom - 1);
        mem.LineTo(area.left, area.top);
        mem.LineTo(area.right, area.top);
        ::OffsetRect(&area, 1, 1);
    }
    CXFont font;
    if (bold)
        font.CreateBoldPointFont(100, GetUIFontName());
    else
        font.CreatePointFont(100, GetUIFontName());
    CDCSelect select(mem, font);
    // The side margin is the width of "AB" in the caption font, so it grows with the font. The
    // font must be selected before measuring.
    const int ab = mem.GetTextExtent("AB", 2).cx;
    area.left += ab;
    area.right -= ab;
    if (m_IconBitmap.GetSafeHandle()) {
        CSize s = m_IconBitmap.GetSize();
        m_IconBitmap.Draw(&mem, kKitMaskColor, area.left, area.top + (area.bottom - area.top - s.cy) / 2);
        // The caption moves by the nominal size plus a third, 24 + 8 = 32, even when the bitmap
        // itself is smaller; captions of several buttons thus line up.
        area.left += m_nIconSize + m_nIconSize / 3;
    }
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(text);
    mem.DrawText(caption, &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
    mem.Draw(dc, 0, 0);
}

// While the button is held down, leaving changes nothing: hover look and capture stay, so that the
// release reaches this window wherever it happens. Without a press, leaving clears both.
void CColoredButton::OnMouseMove(UINT, CPoint point)
{
    if (PointInClient(this, point)) {
        if (!m_bCaptured) {
            SetCapture();
            m_bCaptured = TRUE;
        }
        if (!m_bHovering) {
            m_bHovering = TRUE;
            Repaint();
        }
        if (m_hHandCursor)
            ::SetCursor(m_hHandCursor);
    } else if (!m_bPressed) {
        if (m_bHovering) {
            m_bHovering = FALSE;
            Repaint();
        }
        if (m_bCaptured) {
            m_bCaptured = FALSE;
            ::ReleaseCapture();
        }
    }
}

// Default() is not called, so the standard button never learns of the press. m_bPressed stands in
// for its selected state, and DrawItem looks at that flag instead of dis->itemState.
void CColoredButton::OnLButtonDown(UINT, CPoint)
{
    m_bPressed = TRUE;
    if (!m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
    m_bHovering = TRUE;
    Repaint();
}

void CColoredButton::OnLButtonUp(UINT, CPoint point)
{
    m_bPressed = FALSE;
    m_bHovering = FALSE;
    // Repaint draws before it returns, so the flags must be cleared first.
    Repaint();
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
    if (PointInClient(this, point)) {
        // Posted, not sent: the parent's handler runs after this method has ended and may even
        // destroy the button. The high word 0 equals BN_CLICKED, but no window handle comes with
        // it. A release outside the button posts nothing.
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, (WPARAM)(WORD)GetDlgCtrlID(), 0);
        return;
    }
    Default();
}

// ---- CImagelistButton

BEGIN_MESSAGE_MAP(CImagelistButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CImagelistButton::CImagelistButton()
    : m_nBitmapId(GetThemeBitmap(THEME_BMP_LARGE_SYMBOLS)), m_Background(GetThemeColor(THEME_PANEL_BACK)), m_hHandCursor(GetKitHandCursor())
{
}

// The index is not checked here. A negative one makes DrawItem paint the background alone.
void CImagelistButton::SetImage(int index)
{
    m_nImage = index;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CImagelistButton::SetImageSize(int size)
{
    if (size > 0 && size != m_nImageSize) {
        // Dropping the list is enough, as DrawItem builds it again in the new size. A size of 0 or
        // less is ignored, yet the window is still set to the current size.
        m_Images.DeleteImageList();
        m_nImageSize = size;
    }
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, m_nImageSize, m_nImageSize, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CImagelistButton::SetBitmap(UINT bitmapId)
{
    if (bitmapId == m_nBitmapId)
        return;
    m_nBitmapId = bitmapId;
    m_Images.DeleteImageList();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CImagelistButton::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT r;
    GetClientRect(&r);
    if (r.right <= 0 || r.bottom <= 0)
        return;
    if (!m_Images.GetSafeHandle())
        m_Images.CreateThemed(m_nBitmapId, m_Background, m_nImageSize);
    CBitmapDC mem(dc, r.right, r.bottom);
    if (!mem.m_hDC)
        return;
    mem.FillSolidRect(&r, m_Background);
    if (m_nImage >= 0 && m_Images.GetSafeHandle()) {
        int y = 0;
        // Bit 8 wins over bit 4. In a window 40 high an image of 32 sits at y = 8 at the bottom or
        // y = 4 centred; with neither bit it sits at 0.
        if (m_nAlign & 8)
            y = std::max<int>(0, r.bottom - m_nImageSize);
        else if (m_nAlign & 4)
            y = (r.bottom - m_nImageSize) / 2;
        m_Images.Draw(&mem, m_nImage, CPoint(0, y), ILD_NORMAL);
    }
    mem.Draw(dc, 0, 0);
}

void CImagelistButton::OnMouseMove(UINT, CPoint)
{
    if (m_bHandCursor && m_hHandCursor)
        ::SetCursor(m_hHandCursor);
    Default();
}
