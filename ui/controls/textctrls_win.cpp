/*
 * Turns marked-up dialog controls into the kit's text, label, line and group controls, and paints
 * them. RegisterTextCtrlsMarkup installs one converter per kind of mark-up. A converter puts a new
 * object onto the existing window through MakeOnto, then sets its colours, font and text from the
 * mark-up item or the theme. From then on painting reads those public fields anew each time, so a
 * changed field shows at the next repaint. The search edit stands apart and just reports the Enter
 * key.
 */
#include "ui/controls/textctrls.h"

#include "base/basetexts.h"
#include "base/xfont.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/core/kitmessages.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/markup/markuptext.h"
#include "ui/core/theme.h"

#include <new>

namespace {

// Sizes are in tenths of a point: 90 means 9 points, 85 means 8.5.
void FillUIFont(LOGFONT& font, int size)
{
    GetPointFontLogFont(&font, size, GetUIFontName());
}

// Creates T on the heap and subclasses it onto the template control as a
// self-deleting object; null when either fails.
template <class T>
T* MakeOnto(HWND hwnd)
{
    T* control = new (std::nothrow) T;
    if (!control)
        return nullptr;
    if (!control->SubclassWindow(hwnd)) {
        delete control;
        return nullptr;
    }
    // Set after subclassing has worked: from here the window's end deletes the object, while on
    // the failure path above it is deleted by hand. Callers must not delete what they get back.
    control->m_bAutoDelete = true;
    return control;
}

CWnd* ConvertText(CMarkupItem& item)
{
    CNewTextCtrl* c = MakeOnto<CNewTextCtrl>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->m_Font = item.m_Font;
    c->m_crBack = item.BackOrTransparent();
    c->m_crText = item.m_Text;
    c->SetWindowText(item.m_Rest);
    return c;
}

CWnd* ConvertHead(CMarkupItem& item)
{
    CNewTextCtrl* c = MakeOnto<CNewTextCtrl>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->m_Font = item.m_Font;
    // A heading takes its colours from the options shared through the item, not from the item's
    // own colours as plain text does.
    c->m_crBack = item.m_pOptions->m_HeadBack;
    c->m_crText = item.m_pOptions->m_HeadText;
    c->m_nIndent = 10;
    c->SetWindowText(MakeHeadText(item.m_Rest));
    return c;
}

CWnd* ConvertTextWnd(CMarkupItem& item)
{
    CTextWnd* c = MakeOnto<CTextWnd>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->SetImageBitmap(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS));
    if (item.m_Tag == "<bluewnd>") {
        c->m_crBack = 0xFFDCC0;
        c->m_crText = 0;
    }
    c->SetWindowText(item.m_Rest);
    FlattenControl(c, WS_BORDER);
    return c;
}

CWnd* ConvertHeadWnd(CMarkupItem& item)
{
    CTextWnd* c = MakeOnto<CTextWnd>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->m_crBack = GetThemeColor(THEME_HEADWND_BACK);
    c->m_crText = GetThemeColor(THEME_HEADWND_TEXT);
    c->SetImageBitmap(GetThemeBitmap(THEME_BMP_SMALL_SYMBOLS));
    c->SetWindowText(ParseHeadWndText(item.m_Rest, c->m_bBold));
    FlattenControl(c, 0);
    return c;
}

CWnd* ConvertLine(CMarkupItem& item)
{
    CLineCtrl* c = MakeOnto<CLineCtrl>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->m_crBack = item.m_Back;
    // Both line kinds arrive here. A gray line passes 1 as the last width argument, the other kind
    // the theme's width that the constructor stored.
    if (item.m_Kind == MK_GRAYLINE) {
        c->m_crLine = 0xDCDCDC;
        c->m_nWidth = ParseLineWidth(item.m_Caption, item.m_Tag, item.m_Rest, 1);
    } else {
        c->m_nWidth = ParseLineWidth(item.m_Caption, item.m_Tag, item.m_Rest, c->m_nWidth);
    }
    c->SetWindowText("");
    return c;
}

CWnd* ConvertGroupBox(CMarkupItem& item)
{
    CGroupButtonCtrl* c = MakeOnto<CGroupButtonCtrl>(item.m_hWnd);
    if (!c)
        return nullptr;
    c->m_crBack = GetThemeColor(THEME_GROUPBOX_BACK);
    c->m_Font = item.m_Font;
    // Windows asks a button to draw itself through DrawItem if it has the owner-draw style, which
    // a group box lacks.
    c->SetButtonStyle(BS_OWNERDRAW, FALSE);
    return c;
}

}  // namespace

void RegisterTextCtrlsMarkup()
{
    SetMarkupConverter(MK_TEXT, ConvertText);
    SetMarkupConverter(MK_HEAD, ConvertHead);
    SetMarkupConverter(MK_TEXTWND, ConvertTextWnd);
    SetMarkupConverter(MK_HEADWND, ConvertHeadWnd);
    SetMarkupConverter(MK_LINE, ConvertLine);
    SetMarkupConverter(MK_GRAYLINE, ConvertLine);
    SetMarkupConverter(MK_GROUPBOX, ConvertGroupBox);
}

// ---- CNewTextCtrl

BEGIN_MESSAGE_MAP(CNewTextCtrl, CButton)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CNewTextCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The default is written into m_Font, so it is looked up once and later paints reuse it.
    if (m_Font.lfFaceName[0] == 0)
        FillUIFont(m_Font, 90);
    CDC* dc = CDC::FromHandle(dis->hDC);
    // The parent has to paint its background first; afterwards it would cover the text.
    if (m_crBack == kKitTransparent)
        AskParentToRepaint(this);
    RECT client;
    GetClientRect(&client);
    DrawMarkupText(GetWindowText(), dc, m_crBack, m_crText, m_nFormat, &m_Font, m_nPanelStyle, m_nIndent, client);
    if (m_nPanelStyle == 1 && m_crFrame != 0) {
        CDCState state(dc);
        // With no brush the frame shapes stay hollow and leave the text drawn above untouched.
        dc->SelectStockObject(NULL_BRUSH);
        if (m_nFrameWidth <= 1) {
            CPen pen(PS_SOLID, 1, m_crFrame);
            CDCSelect sel(dc, &pen);
            dc->RoundRect(client.left, client.top, client.right, client.bottom, 5, 5);
        } else {
            // A wide pen is centred on the edge and would lose half its width outside the client
            // area. PS_INSIDEFRAME keeps all of it within the rectangle.
            CPen pen(PS_INSIDEFRAME, m_nFrameWidth, m_crFrame);
            CDCSelect sel(dc, &pen);
            dc->Rectangle(&client);
        }
    }
}

// ---- CTextWnd

BEGIN_MESSAGE_MAP(CTextWnd, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CTextWnd::CTextWnd() : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_crBack(::GetSysColor(COLOR_WINDOW))
{
}

void CTextWnd::SetImageBitmap(UINT bitmapId)
{
    // The old list goes first, so an id of 0 or a bitmap that fails to load leaves the label
    // without images, and DrawItem then skips the image and its indent.
    m_Images.DeleteImageList();
    if (!bitmapId)
        return;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId))
        return;
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    const UINT depth = bm.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
    if (m_Images.Create(16, 16, depth | ILC_MASK, 0, 4))
        m_Images.Add(&bitmap, (COLORREF)0x800080);
}

void CTextWnd::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    // Declared before the saved DC state and so destroyed after it: the DC has let go of the font
    // by the time the font is deleted. Keep this order.
    CXFont font;
    CDCState state(dc);
    if (m_nFontSize > 0) {
        if (m_bBold)
            font.CreateBoldPointFont(m_nFontSize, GetUIFontName());
        else
            font.CreatePointFont(m_nFontSize, GetUIFontName());
    } else if (m_bBold) {
        // Bold without a size is made from a copy of the window's own font. With neither size nor
        // bold, no font is created and the DC keeps the one it came with.
        LOGFONT lf{};
        HFONT own = (HFONT)SendMessage(WM_GETFONT);
        if (own && ::GetObjectA(own, sizeof(lf), &lf)) {
            lf.lfWeight = FW_BOLD;
            if (GetLanguageIndex() == 6)
                lf.lfCharSet = 238;
            font.CreateFontIndirect(&lf);
        }
    }
    if (font.GetSafeHandle())
        dc->SelectObject((HGDIOBJ)(HFONT)font);

    RECT r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, m_crBack);
    r.left += m_nMarginX;
    r.right -= m_nMarginX;
    r.top += m_nMarginY;
    r.bottom -= m_nMarginY;
    if (m_nImage >= 0 && m_Images.GetSafeHandle()) {
        m_Images.SetBkColor(m_crBack);
        // The image is centred in height: a client 24 high with a margin of 1 leaves 22, so it
        // starts at 1 + 3 = 4. The text then moves 19 to the right, the image's 16 and a gap of 3.
        m_Images.Draw(dc, m_nImage, POINT{r.left, r.top + (r.bottom - r.top - 16) / 2}, ILD_NORMAL);
        r.left += 19;
    }
    const CString text = GetWindowText();
    if (text.IsEmpty())
        return;
    dc->SetTextColor(m_crText);
    dc->SetBkMode(TRANSPARENT);
    UINT flags = m_nFormat | DT_NOPREFIX;
    // DT_VCENTER works for single lines alone, so wrapped text starts at the top margin.
    flags |= m_bWordWrap ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    dc->DrawText(text, &r, flags);
}

void CTextWnd::OnContextMenu(CWnd* wnd, CPoint point)
{
    if (!m_nMenuId) {
        Default();
        return;
    }
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nMenuId));
    if (!menu)
        return;
    // A menu resource loads as a menu bar, and its first submenu is the popup to show. The
    // commands go to the top-level window, not to the direct parent. Destroying the bar afterwards
    // frees the popup with it.
    HMENU popup = ::GetSubMenu(menu, 0);
    CWnd* top = GetTopLevelParent();
    if (popup && top)
        ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0, top->m_hWnd, nullptr);
    ::DestroyMenu(menu);
}

// ---- CLineCtrl

BEGIN_MESSAGE_MAP(CLineCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CLineCtrl::CLineCtrl() : m_crBack(GetThemeColor(THEME_PANEL_BACK)), m_crLine(GetThemeColor(THEME_RULE_LINE)), m_nWidth(GetThemeStyle(THEME_STYLE_LINE_WIDTH))
{
}

void CLineCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT r;
    GetClientRect(&r);
    dc->FillSolidRect(&r, m_crBack);
    // A pen of width 0 would still draw one pixel, so no line at all needs this early return.
    if (m_nWidth <= 0)
        return;
    CPen pen(PS_SOLID, m_nWidth, m_crLine);
    CDCSelect sel(dc, &pen);
    const int y = r.top + (r.bottom - r.top) / 2;
    dc->MoveTo(r.left, y);
    dc->LineTo(r.right, y);
}

// ---- CGroupButtonCtrl

BEGIN_MESSAGE_MAP(CGroupButtonCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CGroupButtonCtrl::CGroupButtonCtrl()
    : m_crBack(GetThemeColor(THEME_PANEL_BACK)), m_crTitle(GetThemeColor(THEME_PANEL_TEXT)), m_crFrame(GetThemeColor(THEME_PANEL_LINE))
{
}

void CGroupButtonCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const GroupTitle title = ParseGroupTitle(GetWindowText());

    // The font is built in a local copy because it depends on the current title, which is parsed
    // at each paint. A heading uses the theme's large size even when m_Font is set.
    LOGFONT lf{};
    if (m_Font.lfFaceName[0] == 0 || title.m_bHeading)
        FillUIFont(lf, title.m_bHeading ? GetThemeStyle(THEME_STYLE_LARGE_FONT) : 85);
    else
        lf = m_Font;
    if (title.m_bBold)
        lf.lfWeight = FW_BOLD;
    if (GetLanguageIndex() == 6)
        lf.lfCharSet = 238;
    CXFont font;
    font.CreateFontIndirect(&lf);
    // Font, pen and brush are declared before the saved DC state, so they outlive their selection
    // into the DC.
    CPen pen(PS_SOLID, 1, m_crFrame);
    CBrush fill(m_crBack);

    CDCState state(dc);
    if (font.GetSafeHandle())
        dc->SelectObject((HGDIOBJ)(HFONT)font);
    RECT r;
    GetClientRect(&r);
    // The frame starts at half the text height so that the title sits across its top line: a
    // height of 13 gives 13 / 2 + 1 = 7.
    const int frameTop = r.top + dc->GetTextExtent("A", 1).cy / 2 + 1;
    dc->SelectObject(&pen);
    if (title.m_bFill)
        dc->SelectObject(&fill);
    else
        dc->SelectStockObject(NULL_BRUSH);
    dc->RoundRect(r.left, frameTop, r.right, r.bottom, 5, 5);

    if (title.m_Text.IsEmpty())
        return;
    CString shown;
    shown.Format("  %s  ", title.m_Text.GetString());
    RECT t = {r.left + 10, r.top, r.right, r.bottom};
    // The opaque background wipes out the frame line behind the title, and the two spaces on
    // either side make the gap a little wider than the words.
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(m_crBack);
    dc->SetTextColor(m_crTitle);
    dc->DrawText(shown, &t, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX);
}

// ---- CSearchEdit

BOOL CSearchEdit::PreTranslateMessage(MSG* msg)
{
    // Enter is caught before the message is dispatched. It is still passed on below, so its usual
    // handling follows, and the posted command reaches the parent later.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_hWnd) {
        if (HWND parent = ::GetParent(m_hWnd))
            ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(m_nCommand, 0), 0);
    }
    return CEdit::PreTranslateMessage(msg);
}
