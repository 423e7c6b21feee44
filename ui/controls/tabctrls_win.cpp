/*
 * Paints both tab strips and turns mouse input into a selected index. The horizontal strip
 * measures its captions at the first paint after a size change, and until then its hit test finds
 * nothing. It moves the selection at the press and takes it back if the press does not end as a
 * click. The vertical list selects at the release, and posts the command to its parent itself
 * because it does not pass presses on to the button. In both, hit testing and painting work from
 * the same stored geometry, so that must be up to date before a click can find its tab.
 */
#include "ui/controls/tabctrls.h"

#include <algorithm>

#include "base/dpi.h"
#include "base/gdihelpers.h"
#include "base/language.h"
#include "base/syshelpers.h"
#include "base/tokenizer.h"
#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/controls/buttons.h"
#include "ui/core/theme.h"

// ---- CMyTabCtrl

BEGIN_MESSAGE_MAP(CMyTabCtrl, HookButton)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMyTabCtrl::CMyTabCtrl()
    : m_UnselectedFill(GetThemeColor(THEME_TAB_FILL)),
      m_UnselectedText(GetThemeColor(THEME_TAB_TEXT)),
      m_Background(GetThemeColor(THEME_CONTROL_BACK)),
      m_SelectedText(GetThemeColor(THEME_CONTROL_TEXT)),
      m_SeparatorColor(GetThemeColor(THEME_TAB_SEPARATOR)),
      m_OutlineColor(GetThemeColor(THEME_TAB_OUTLINE)),
      m_hHandCursor(GetKitHandCursor())
{
    for (BOOL& v : m_bTabVisible)
        v = TRUE;
}

int CMyTabCtrl::HitTest(int x, int y) const
{
    if (m_bLayoutNeeded)
        return -1;
    return HitTestRects(m_TabRects, m_nCount, x, y);
}

void CMyTabCtrl::Layout(CDC* dc)
{
    m_Pad = ScaleSizeForDpi(20, 2);
    TabLayoutParams p;
    p.pad = m_Pad;
    p.extra = ScaleSizeForDpi(9, 9).cx;
    p.flags = m_nLayoutFlags;
    p.flat = m_bFlat;
    if (m_nLayoutFlags & kTabRightToLeft)
        m_bRightToLeft = TRUE;
    GetClientRect(&p.client);

    m_nCount = SplitTabCaptions(GetWindowText(), m_Captions);
    // Captions are measured in bold, the face of the selected tab in the classic style, so widths
    // do not depend on the selection and nothing shifts when it changes.
    CXFont bold;
    bold.CreateBoldPointFont(ReduceFontSizeForDpiIfSet(m_nFontSize), GetUIFontName(), dc->m_hDC);
    CDCSelect select(dc->m_hDC, bold.GetSafeHandle() ? (HGDIOBJ)bold.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE sizes[kMaxTabs];
    for (int i = 0; i < m_nCount; i++)
        sizes[i] = dc->GetTextExtent(m_Captions[i]);
    LayoutTabs(p, sizes, m_bTabVisible, m_nCount, m_TabRects);
    m_bLayoutNeeded = FALSE;
}

void CMyTabCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    const int cx = client.right - client.left, cy = client.bottom - client.top;
    if (cx <= 0 || cy <= 0)
        return;
    CBitmapDC mem(dc, cx, cy);
    if (!mem.m_hDC)
        return;
    // Measuring text needs a DC, which is why layout waits for a paint. It has to run before the
    // drawing below, which relies on m_nCount and m_TabRects.
    if (m_bLayoutNeeded)
        Layout(&mem);

    const int size = ReduceFontSizeForDpiIfSet(m_nFontSize);
    CXFont normalFont, boldFont;
    normalFont.CreatePointFont(size, GetUIFontName(), mem.m_hDC);
    boldFont.CreateBoldPointFont(size, GetUIFontName(), mem.m_hDC);
    CFont normal, bold;
    // The font handles move out of the CXFont objects, since the drawing methods take CFont
    // pointers.
    normal.Attach(normalFont.Detach());
    bold.Attach(boldFont.Detach());

    mem.FillSolidRect(&client, m_Background);
    if (m_nCount > 0) {
        if (m_bFlat)
            DrawFlat(&mem, &normal);
        else
            DrawClassic(&mem, client, &normal, &bold);
    }
    mem.Draw(dc, 0, 0);
}

void CMyTabCtrl::DrawClassic(CDC* dc, const RECT& client, CFont* normal, CFont* bold)
{
    // The outline needs a real tab even when m_nSelected is out of range: with 3 tabs, -1 gives 0
    // and 5 gives 2. The caller makes sure that m_nCount is above 0. The loop below compares with
    // the unclamped value, so in that case no tab is painted as selected.
    const int sel = std::min(std::max(m_nSelected, 0), m_nCount - 1);
    const RECT& s = m_TabRects[sel];
    {
        CPen pen(PS_SOLID, 1, m_OutlineColor);
        CDCSelect select(dc, &pen);
        const int y = client.bottom - 1;
        // One stroke runs along the bottom edge, up and over the selected tab and on to the right
        // edge, leaving the base line open under that tab.
        POINT line[] = {{client.left, y}, {s.left, y}, {s.left, s.top - m_Pad.cy}, {s.right - 1, s.top - m_Pad.cy}, {s.right - 1, y}, {client.right, y}};
        dc->Polyline(line, 6);
    }
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_nCount; i++) {
        if (!m_bTabVisible[i])
            continue;
        const RECT& r = m_TabRects[i];
        const COLORREF own = m_TabColors[i];
        COLORREF text = i == m_nSelected ? m_SelectedText : m_UnselectedText;
        if (i == m_nSelected) {
            // The fill stays inside the outline's sides at r.left and r.right - 1. For bottom
            // tabs, where r.bottom is one above the client's bottom, the extra pixel below covers
            // the base line's row, so the tab runs into the area under it.
            RECT f = {r.left + 1, r.top - 1, r.right - 1, r.bottom + 1};
            // Colour 0 means "not set" here, so pure black cannot serve as a tab's own colour. A
            // tab colour together with m_SelectedFill gives a gradient, one of them alone a solid
            // fill, and m_SelectedFillText applies just when m_SelectedFill stands alone.
            if (own && m_SelectedFill) {
                FillGradientRect(dc->m_hDC, own, m_SelectedFill, f.left, f.top, f.right, f.bottom);
            } else if (own) {
                dc->FillSolidRect(&f, own);
            } else if (m_SelectedFill) {
                dc->FillSolidRect(&f, m_SelectedFill);
                if (m_SelectedFillText)
                    text = m_SelectedFillText;
            }
        } else {
            if (own && m_SelectedFill)
                FillGradientRect(dc->m_hDC, own, m_SelectedFill, r.left, r.top, r.right, r.bottom);
            else
                dc->FillSolidRect(&r, own ? own : m_UnselectedFill);
            // The separator is drawn at a tab's left edge. The first tab has no neighbour there,
            // and the tab after the selected one already borders on the outline: with tab 1
            // selected, tab 2 gets none and tab 3 does.
            if (i > 0 && i != m_nSelected + 1) {
                CPen pen(PS_SOLID, 1, m_SeparatorColor);
                CDCSelect select(dc, &pen);
                dc->MoveTo(r.left, r.bottom - 3);
                dc->LineTo(r.left, r.top + 1);
            }
        }
        CDCSelect font(dc, i == m_nSelected ? bold : normal);
        dc->SetTextColor(text);
        // The layout added one pad to the text width, so half of it goes to the left of the
        // caption: 10 pixels for a pad of 20.
        RECT t = {r.left + m_Pad.cx / 2, r.top, r.right, r.bottom - m_Pad.cy};
        dc->DrawText(m_Captions[i], &t, DT_NOPREFIX | DT_SINGLELINE | DT_BOTTOM);
    }
}

void CMyTabCtrl::DrawFlat(CDC* dc, CFont* normal)
{
    CDCSelect font(dc, normal);
    dc->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_nCount; i++) {
        if (!m_bTabVisible[i])
            continue;
        RECT r = m_TabRects[i];
        const COLORREF own = m_TabColors[i];
        COLORREF fill = own ? own : m_SelectedFill;
        COLORREF text = own ? GetContrastTextColor(own) : m_SelectedFillText;
        // The selected tab keeps its full colour and a hovered one gets a shifted shade of it. The
        // others take the control's background, so their own colour stays hidden until they are
        // hovered or selected.
        if (i != m_nSelected) {
            if (m_bHoverTracking && i == m_nHovered) {
                fill = ShiftColor(fill, 40);
            } else {
                fill = m_Background;
                text = m_SelectedText;
            }
        }
        dc->FillSolidRect(&r, fill);
        dc->SetTextColor(text);
        dc->DrawText(m_Captions[i], &r, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

void CMyTabCtrl::OnSize(UINT type, int cx, int cy)
{
    HookButton::OnSize(type, cx, cy);
    // The rectangles depend on the client size. Setting the flag also makes HitTest return -1, so
    // no click is matched against the old positions before the next paint.
    m_bLayoutNeeded = TRUE;
}

void CMyTabCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    int hit = HitTest(point.x, point.y);
    if (hit >= 0 && hit != m_nSelected) {
        // The first selection is kept while a press is unsettled, so a further move of the
        // selection still goes back to where it all began.
        if (m_nPressedFrom < 0)
            m_nPressedFrom = m_nSelected;
        m_nSelected = hit;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The button must see the press too: it takes the capture and keeps the pushed state that
    // OnLButtonUp asks for.
    Default();
}

// The button tells the owner of a press released over it while pushed; a
// press that ends otherwise (released elsewhere, the capture or the focus
// lost) gives the tab it moved from its selection back.
void CMyTabCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    RECT client;
    GetClientRect(&client);
    // The state has to be read before Default, because the button drops its pushed state while it
    // handles the release.
    const bool clicks = (SendMessage(BM_GETSTATE) & BST_PUSHED) && ::PtInRect(&client, point);
    // This must also come before Default. The button releases the capture there, which runs
    // OnCaptureChanged and CancelPress, and a selection still marked as pending would be undone in
    // the middle of a valid click.
    if (clicks)
        m_nPressedFrom = -1;
    Default();
    CancelPress();
}

void CMyTabCtrl::OnCaptureChanged(CWnd*)
{
    Default();
    CancelPress();
}

void CMyTabCtrl::CancelPress()
{
    // A value of -1 means there is nothing to undo, so the second call after a release does no
    // harm.
    if (m_nPressedFrom < 0)
        return;
    m_nSelected = m_nPressedFrom;
    m_nPressedFrom = -1;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CMyTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    int hit = HitTest(point.x, point.y);
    if (hit >= 0 && hit != m_nSelected && m_hHandCursor)
        ::SetCursor(m_hHandCursor);
    if (m_bHoverTracking && hit != m_nHovered) {
        m_nHovered = hit;
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    Default();
}

// ---- CLeftTabCtrl

BEGIN_MESSAGE_MAP(CLeftTabCtrl, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CLeftTabCtrl::CLeftTabCtrl()
    : m_HoverBack(GetThemeColor(THEME_LEFTTAB_HOVER_BACK)), m_HoverText(GetThemeColor(THEME_LEFTTAB_HOVER_TEXT)),
      m_SelectedBack(GetThemeColor(THEME_PANEL_BACK)), m_SelectedText(GetThemeColor(THEME_PANEL_TEXT)),
      m_ItemBack(GetThemeColor(THEME_SURROUND_BACK)), m_ItemText(GetThemeColor(THEME_SURROUND_TEXT)),
      m_ControlBack(GetThemeColor(THEME_SURROUND_BACK)), m_LineColor(GetThemeColor(THEME_PANEL_LINE))
{
}

BOOL CLeftTabCtrl::MakeFont(CXFont& font, BOOL bold) const
{
    if (m_Font.lfFaceName[0]) {
        // Bold is set on a copy, so m_Font keeps the weight its owner gave it.
        LOGFONT lf = m_Font;
        if (bold)
            lf.lfWeight = FW_BOLD;
        return font.CreateFontIndirect(&lf);
    }
    return bold ? font.CreateBoldPointFont(100, GetUIFontName()) : font.CreatePointFont(100, GetUIFontName());
}

void CLeftTabCtrl::UpdateMetrics()
{
    CXFont font;
    MakeFont(font, FALSE);
    TEXTMETRICA tm = {};
    {
        // The block ends the font selection and then the screen DC before the font itself is
        // destroyed.
        CClientDC screen(nullptr);
        CDCSelect select(screen, font);
        ::GetTextMetricsA(screen, &tm);
    }
    // An average character width of 6 gives an indent of 8. A text height of 13 would give 25, so
    // the minimum of 40 applies, while a height of 32 gives 44.
    m_nTextIndent = tm.tmAveCharWidth * 4 / 3;
    m_nItemHeight = std::max<int>(40, tm.tmHeight + tm.tmExternalLeading + 12);
}

BOOL CLeftTabCtrl::SetBitmap(UINT bitmapId)
{
    CNewBitmapX strip;
    if (!strip.LoadBitmap(bitmapId))
        return FALSE;
    const CSize s = strip.GetSize();
    // Images are square, so the strip's height is the cell width: a strip of 96 x 32 holds three
    // cells, each scaled to 24 x 24.
    const int cell = s.cy >= 24 ? s.cy : 24;
    const int cells = std::max(1, (int)(s.cx / cell));
    CDC src;
    if (!src.CreateCompatibleDC(nullptr))
        return FALSE;
    CDCSelect srcSelect(&src, &strip);
    // Each pass composes the images onto one background colour, the control's first and the hover
    // colour second, and replaces any list from an earlier call.
    for (int pass = 0; pass < 2; pass++) {
        CImageList& list = pass == 0 ? m_Images24 : m_HoverImages24;
        list.DeleteImageList();
        CBitmap result;
        // The bitmap is made compatible with the screen because a new memory DC still holds a
        // monochrome one and would yield a bitmap without colour.
        HDC screen = ::GetDC(nullptr);
        result.Attach(::CreateCompatibleBitmap(screen, cells * 24, 24));
        ::ReleaseDC(nullptr, screen);
        CDC dst;
        if (!result.GetSafeHandle() || !dst.CreateCompatibleDC(nullptr))
            return FALSE;
        {
            // The block deselects the bitmap before it is added to the image list, which needs a
            // bitmap that is not selected in a DC.
            CDCSelect dstSelect(&dst, &result);
            dst.FillSolidRect(0, 0, cells * 24, 24, pass == 0 ? m_ControlBack : m_HoverBack);
            for (int i = 0; i < cells; i++)
                dst.TransparentBlt(i * 24, 0, 24, 24, &src, i * cell, 0, std::min<int>(cell, s.cx), s.cy, kKitMaskColor);
        }
        if (!list.Create(24, 24, ILC_COLOR24 | ILC_MASK, cells, 1))
            return FALSE;
        list.Add(&result, kKitMaskColor);
    }
    return TRUE;
}

CString CLeftTabCtrl::GetItemText(int index) const
{
    return index >= 0 && index < m_Captions.GetSize() ? m_Captions[index] : CString();
}

int CLeftTabCtrl::HitTest(int x, int y) const
{
    RECT rc;
    GetClientRect(&rc);
    // Rows are counted from the top offset: with offset 10 and height 40, y = 95 becomes 85 and
    // gives row 2. Points above the first row must be refused before the division, since -5 / 40
    // truncates to 0.
    POINT p = {x, y - m_nTopOffset};
    if (!::PtInRect(&rc, p) || m_nItemHeight <= 0 || p.y < 0)
        return -1;
    int index = p.y / m_nItemHeight;
    return index < m_Captions.GetSize() ? index : -1;
}

void CLeftTabCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The height stays 0 until the first paint, and HitTest returns -1 as long as it does. It is
    // not worked out again here, so a later change of m_Font needs a call of UpdateMetrics.
    if (m_nItemHeight <= 0)
        UpdateMetrics();
    // Captions the owner has added take precedence over the window text. Once the list is filled,
    // a new window text has no effect unless m_Captions is emptied.
    if (m_Captions.GetSize() == 0) {
        CTokenizer t(GetWindowText().GetString(), "|");
        for (int i = 0; i < t.m_nCount; i++) {
            m_Captions.Add(t.GetItem(i));
            // Every caption gets an image entry, here 0 for none, to keep the two arrays parallel.
            m_Images.Add(0);
        }
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    const int cx = client.right, cy = client.bottom;
    if (cx <= 0 || cy <= 0)
        return;
    CBitmapDC mem(dc, cx, cy);
    if (!mem.m_hDC)
        return;
    mem.FillSolidRect(&client, m_ControlBack);
    {
        CPen pen(PS_SOLID, 1, m_LineColor);
        CDCSelect select(&mem, &pen);
        const int x = m_bLineRight ? cx - 1 : 0;
        mem.MoveTo(x, 0);
        mem.LineTo(x, cy);
    }
    CXFont normalFont, boldFont;
    MakeFont(normalFont, FALSE);
    MakeFont(boldFont, TRUE);
    mem.SetBkMode(TRANSPARENT);
    const int h = m_nItemHeight;
    for (int i = 0; i < m_Captions.GetSize(); i++) {
        const bool selected = i == m_nSelected;
        const bool hovered = !selected && i == m_nHovered;
        RECT r = {0, m_nTopOffset + i * h, cx, m_nTopOffset + (i + 1) * h};
        // Other rows leave the column of the vertical line free. The selected row paints over it,
        // so the line is broken there and the tab joins the area beside it.
        if (!selected) {
            if (m_bLineRight)
                r.right--;
            else
                r.left++;
        }
        mem.FillSolidRect(&r, selected ? m_SelectedBack : hovered ? m_HoverBack
                                                                  : m_ItemBack);
        if (selected) {
            CPen pen(PS_SOLID, 1, m_LineColor);
            CDCSelect select(&mem, &pen);
            mem.MoveTo(r.left, r.top);
            mem.LineTo(r.right, r.top);
            mem.MoveTo(r.left, r.bottom - 1);
            mem.LineTo(r.right, r.bottom - 1);
        }
        int x = r.left + m_nExtraIndent + m_nTextIndent;
        CImageList& list = hovered ? m_HoverImages24 : m_Images24;
        if (list.GetSafeHandle()) {
            UINT image = i < m_Images.GetSize() ? m_Images[i] : 0;
            if (image > 0) {
                int y = h > 24 ? r.top + (h - 24) / 2 : r.top;
                list.Draw(&mem, (int)image - 1, CPoint(x, y), ILD_NORMAL);
            }
            // The room for an image, 24 pixels and a gap of 8, is left on rows without one too, so
            // that all captions line up.
            x += 32;
        }
        CXFont& font = selected ? boldFont : normalFont;
        CDCSelect select(mem, font);
        mem.SetTextColor(selected ? m_SelectedText : hovered ? m_HoverText
                                                             : m_ItemText);
        RECT t = {x, r.top, r.right, r.bottom};
        mem.DrawText(m_Captions[i], &t, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    }
    mem.Draw(dc, 0, 0);
}

void CLeftTabCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // The hovered tab is frozen between press and release.
    if (!m_bCaptured) {
        int hit = HitTest(point.x, point.y);
        if (hit != m_nHovered) {
            m_nHovered = hit;
            Repaint();
        }
    }
    Default();
}

void CLeftTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    m_bCaptured = TRUE;
    int hit = HitTest(point.x, point.y);
    m_nPressed = hit;
    if (hit != m_nHovered) {
        m_nHovered = hit;
        Repaint();
    }
}

void CLeftTabCtrl::OnLButtonUp(UINT, CPoint point)
{
    if (m_bCaptured)
        ::ReleaseCapture();
    m_bCaptured = FALSE;
    bool changed = false;
    int hit = HitTest(point.x, point.y);
    // A click counts when press and release hit the same tab; sliding to another tab before
    // letting go selects nothing.
    if (hit >= 0 && hit == m_nPressed && hit != m_nSelected) {
        m_nSelected = hit;
        changed = true;
    }
    if (m_nHovered != -1) {
        m_nHovered = -1;
        changed = true;
    }
    m_nPressed = -1;
    if (changed)
        Repaint();
    // The command goes out after each release, even when the selection stayed the same, so the
    // owner has to compare m_nSelected itself if it cares. It is set before the message is posted.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, (WPARAM)(WORD)GetDlgCtrlID(), 0);
}
