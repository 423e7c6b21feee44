/*
 * Paints a help pane from marked-up window text and turns clicks on its icon and links into button
 * clicks. DrawItem empties the list of hit areas, adds the icon as entry 0 and has DrawHelpText
 * add one entry for each link. HitTest searches that list for the mouse handlers, so their answers
 * match the last paint. OnLButtonDown stores the index found before the button's own handling goes
 * on, which lets the owner read it when the click arrives.
 */
#include "ui/dialogs/helpctrl.h"

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/core/kitmessages.h"
#include "ui/core/theme.h"

namespace {

const UINT kToggleBitmap = 24660;

int Scaled(int size)
{
    return ScaleSizeForDpi(size, size).cx;
}

// The pane's fonts: UI face, normal 9 points or large at theme style 2, in
// every weight and underline; each made once per layout and kept until the
// layout has deselected it.
class HelpFonts {
public:
    HelpFonts()
    {
        GetPointFontLogFont(&m_normal, 90, GetUIFontName());
        GetPointFontLogFont(&m_large, GetThemeStyle(THEME_STYLE_LARGE_FONT), GetUIFontName());
    }
    // The three flags form the index 0 to 7: large, bold and underlined is 4 + 2 + 1 = 7. The font
    // is created on first use and belongs to this object, so the handle must not be used after it
    // is gone.
    HFONT Make(bool big, bool bold, bool underline)
    {
        CXFont& font = m_fonts[(big ? 4 : 0) + (bold ? 2 : 0) + (underline ? 1 : 0)];
        if (!font.GetSafeHandle()) {
            LOGFONT lf = big ? m_large : m_normal;
            lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
            lf.lfUnderline = underline ? 1 : 0;
            if (GetLanguageIndex() == 6)
                lf.lfCharSet = 238;
            font.CreateFontIndirect(&lf);
        }
        return font;
    }

private:
    LOGFONT m_normal{};
    LOGFONT m_large{};
    CXFont m_fonts[8];
};

int TextHeight(CDC* dc, HFONT font)
{
    CDCSelect sel(dc->m_hDC, font);
    return dc->GetTextExtent("Abq", 3).cy;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewHelpCtrl, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CNewHelpCtrl::CNewHelpCtrl()
    : m_crText(GetThemeColor(THEME_HELP_TEXT)), m_crHeading(GetThemeColor(THEME_HELP_HEADING)), m_crLink(GetThemeColor(THEME_LINK)),
      m_crLine(GetThemeColor(THEME_PANEL_LINE))
{
    m_hHandCursor = GetKitHandCursor();
}

CNewHelpCtrl::~CNewHelpCtrl() = default;

// Lays out and draws in a single pass over the tokens, keeping the pen position in x, lineTop and
// lineBottom. Link areas are appended to m_HitAreas, so the caller must empty the list first. It
// also sets m_nLargeLineHeight, by which HitTest divides wrapped links.
int CNewHelpCtrl::DrawHelpText(CDC* dc, int left, int top, int right, int bottom)
{
    HelpFonts fonts;
    HFONT normal = fonts.Make(false, false, false);
    // The 2 extra pixels make up for normal words being drawn 2 below the line top.
    const int normalHeight = TextHeight(dc, normal) + 2;
    HFONT large = fonts.Make(true, false, false);
    m_nLargeLineHeight = TextHeight(dc, large);

    const int marginLeft = left + Scaled(14);
    const int marginRight = right - Scaled(4);
    CPen pen(PS_SOLID, 1, m_crLine);
    // Declared after the fonts and the pen, so it is destroyed before them and the DC lets go of
    // them before they are deleted.
    CDCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectObject(&pen);
    COLORREF color = m_crText;
    const COLORREF linkColor = IsWindowEnabled() ? m_crLink : m_crDisabledLink;

    bool big = false, bold = false, underline = false;
    bool ruleActive = false;
    int ruleLeft = 0, ruleRight = 0;
    int lineTop = top;
    // The first line has the large height even for normal text, since the size of what follows is
    // not yet known.
    int lineBottom = top + m_nLargeLineHeight;
    int x = marginLeft;
    POINT linkStart = {0, 0};
    int previous = -1;

    auto currentHeight = [&]() { return big ? m_nLargeLineHeight : normalHeight; };
    // Starts the next line at the bottom of the current one and ends the wider limits that hold
    // after a rule.
    auto newLine = [&](int height) {
        lineTop = lineBottom;
        lineBottom = lineTop + height;
        x = marginLeft;
        ruleActive = false;
    };
    auto select = [&]() { dc->SelectObject((HGDIOBJ)fonts.Make(big, bold, underline)); };
    select();

    CString rest = GetWindowText();
    CString token;
    int kind = HT_WORD;
    while (::NextHelpToken(token, rest, kind)) {
        switch (kind) {
        case HT_WORD: {
            const int lineLeft = ruleActive ? ruleLeft : marginLeft;
            const int limit = ruleActive ? ruleRight : marginRight;
            const int width = dc->GetTextExtent(token).cx;
            // Wraps only if the word fits on a line of its own. With margins 14 and 196 and x at
            // 150, a word 60 wide moves down and ends at 74; one 200 wide stays and runs past the
            // margin.
            if (x + width > limit && lineLeft + width <= limit)
                newLine(currentHeight());
            RECT r = {x, lineTop + (big ? 0 : 2), x + width + 1, lineBottom};
            dc->SetTextColor(color);
            dc->DrawText(token, &r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
            x += width;
            break;
        }
        case HT_BOLD:
            bold = true;
            select();
            break;
        case HT_BOLD_END:
            bold = false;
            select();
            break;
        case HT_UNDERLINE:
            underline = true;
            select();
            break;
        case HT_UNDERLINE_END:
            underline = false;
            select();
            break;
        case HT_LINK:
            underline = true;
            select();
            linkStart = POINT{x, lineTop};
            color = linkColor;
            break;
        case HT_LINK_END:
            underline = false;
            select();
            // The area runs from the link's start to the current position. If the link has
            // wrapped, right can be smaller than left, which HitTest takes as the sign of a
            // wrapped link.
            m_HitAreas.Add(RECT{linkStart.x, linkStart.y, x, lineBottom});
            color = m_crText;
            break;
        case HT_BIG:
            big = true;
            select();
            break;
        case HT_BIG_END:
            big = false;
            select();
            break;
        case HT_BREAK:
            // Only a break directly after another adds half a line: at height 16 the first moves
            // down 16, the second 8. A tag between them makes the second a full one.
            if (previous == HT_BREAK) {
                const int half = currentHeight() / 2;
                lineTop += half;
                lineBottom += half;
                x = marginLeft;
                ruleActive = false;
            } else {
                newLine(currentHeight());
            }
            break;
        case HT_LINE: {
            ruleLeft = marginLeft - 4;
            ruleRight = marginRight + Scaled(4);
            // The rule lies in the middle of the space added below the line: unscaled, a bottom of
            // 40 puts it at 42 and the next line at 44.
            const int y = lineBottom + Scaled(2);
            dc->MoveTo(ruleLeft, y);
            dc->LineTo(ruleRight, y);
            lineBottom += Scaled(4);
            ruleActive = true;
            x = ruleLeft;
            break;
        }
        case HT_BLUE: color = m_crHeading; break;
        case HT_RED: color = 0x000ACD; break;
        case HT_BLUE_END:
        // Colours are not stacked; an end tag returns to the plain text colour, whatever was set
        // before.
        case HT_RED_END: color = m_crText; break;
        case HT_H1:
            big = true;
            select();
            // The heading restarts the current line at the left margin without moving down, so
            // text before it needs a break first.
            lineBottom = lineTop + m_nLargeLineHeight;
            x = marginLeft;
            ruleActive = false;
            color = m_crHeading;
            break;
        case HT_H1_END:
            big = false;
            select();
            color = m_crText;
            break;
        }
        previous = kind;
    }
    (void)bottom;
    // The bottom argument does not limit the layout, so the result can exceed the height of the
    // pane.
    return lineBottom - top;
}

void CNewHelpCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int s = Scaled(16);
    // The images are made at the first paint, and again at a later one as long as there is no
    // list. The background colour is fixed at that moment; changing m_crBack afterwards does not
    // reach them.
    if (!m_ToggleImages.GetSafeHandle()) {
        CNewBitmapX bitmap;
        if (bitmap.LoadBitmap(kToggleBitmap) && bitmap.Resize(m_crBack, -1, s) && m_ToggleImages.Create(s, s, ILC_COLOR24 | ILC_MASK, 2, 0)) {
            m_ToggleImages.Add(&bitmap, kKitMaskColor);
            m_ToggleImages.SetBkColor(m_crBack);
        }
    }
    RECT client;
    GetClientRect(&client);
    if (m_crBack == kKitTransparent)
        AskParentToRepaint(this);
    else
        dc->FillSolidRect(&client, m_crBack);

    // The icon's area must be the first one added in both states, because the index 0 stands for
    // it. A collapsed pane returns before the text and so has no link areas.
    m_HitAreas.RemoveAll();
    if (m_bCollapsed) {
        m_HitAreas.Add(RECT{client.left + 1, client.top + 1, client.left + s + 1, client.top + s + 1});
        if (m_ToggleImages.GetSafeHandle())
            m_ToggleImages.Draw(dc, 0, POINT{client.left + 1, client.top + 1}, ILD_NORMAL);
        return;
    }
    m_HitAreas.Add(RECT{client.right - s - 1, client.top + 1, client.right - 1, client.top + s + 1});
    DrawHelpText(dc, client.left, client.top, client.right, client.bottom);
    {
        CPen pen(PS_SOLID, 1, m_crLine);
        CDCSelect sel(dc, &pen);
        dc->MoveTo(client.left, client.top);
        dc->LineTo(client.left, client.bottom);
    }
    if (m_ToggleImages.GetSafeHandle())
        m_ToggleImages.Draw(dc, 1, POINT{client.right - s - 2, client.top + 1}, ILD_NORMAL);
}

// Returns the first area that holds the point, so the icon wins over a link beneath it. Right and
// bottom edges do not belong to an area.
int CNewHelpCtrl::HitTest(int x, int y) const
{
    RECT client = {0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    // Never 0, since it is used as a divisor below.
    const int band = m_nLargeLineHeight > 0 ? m_nLargeLineHeight : 1;
    for (int i = 0; i < m_HitAreas.GetSize(); i++) {
        const RECT& r = m_HitAreas.GetAt(i);
        if (r.right >= r.left) {
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return i;
            continue;
        }
        // A link wrapped over lines: bands of the large line height.
        if (y < r.top || y >= r.bottom)
            continue;
        // Rounded up, so a partly filled last band counts. For the area 150, 20, 60, 60 and a band
        // of 20 there are two: the first hits from x 150 to the client's right edge, the second
        // from the left edge up to 60.
        const int bands = (r.bottom - r.top + band - 1) / band;
        const int index = (y - r.top) / band;
        if (index == 0) {
            if (x >= r.left && x < client.right)
                return i;
        } else if (index == bands - 1) {
            if (x >= client.left && x < r.right)
                return i;
        } else if (x >= client.left && x < client.right) {
            return i;
        }
    }
    return -1;
}

void CNewHelpCtrl::OnMouseMove(UINT, CPoint point)
{
    if (HitTest(point.x, point.y) >= 0 && m_hHandCursor)
        ::SetCursor(m_hHandCursor);
    Default();
}

void CNewHelpCtrl::OnLButtonDown(UINT, CPoint point)
{
    m_nClickedArea = HitTest(point.x, point.y);
    // A click beside all areas is swallowed, so the button never sees it. While no areas exist, as
    // before the first paint, the click goes through with the index -1.
    if (m_nClickedArea >= 0 || m_HitAreas.GetSize() == 0)
        Default();
}

void CNewHelpCtrl::OnDestroy()
{
    Default();
    m_ToggleImages.DeleteImageList();
}
