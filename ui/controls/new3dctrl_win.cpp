/*
 * Paints a title, a tilted disc of slices, the rim below it and the percentages into a memory
 * bitmap, then copies that to the screen. ClearValues sets m_bDirty; the next DrawItem computes
 * shares, points and side colours into the members and clears the flag, and later paints reuse
 * them. The rim is one region built first, from which each front slice cuts its own piece. Labels
 * come last so that no slice covers them.
 */
#include "ui/controls/new3dctrl.h"

#include <algorithm>

#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

namespace {
// A COLORREF is 0x00BBGGRR, so 0x0000A4 is a dark red.
const COLORREF kSliceColors[kPieValues] = {
    0x78E600,
    0x6464FF,
    0xF07800,
    0xE000E0,
    0xE0E000,
    0xA0C8FF,
    0xFFFFFF,
    0xC0C0C0,
    0xFF8080,
    0x00FFFF,
    0x80E000,
    0x8080E0,
    0xE08000,
    0x0000A4,
    0xC8FFFF,
    0xFFA440,
    0x40A4FF,
    0xE6E6E6,
    0xA0A0A0,
    0xA400A4,
};
}  // namespace

BEGIN_MESSAGE_MAP(CNew3DCtrl, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CNew3DCtrl::CNew3DCtrl() : m_clrBack(GetThemeColor(THEME_PANEL_BACK))
{
    for (int i = 0; i < kPieValues; ++i)
        m_clrSlice[i] = kSliceColors[i];
}

void CNew3DCtrl::ClearValues()
{
    for (int i = 0; i < kPieValues; ++i) {
        m_dValue[i] = 0;
        m_dShare[i] = 0;
        m_ptStart[i] = m_ptEnd[i] = m_ptLabel[i] = POINT{};
    }
    m_nValues = 0;
    m_bDirty = TRUE;
}

BOOL CNew3DCtrl::OnEraseBkgnd(CDC* dc)
{
    RECT rc = {};
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, m_clrBack);
    return TRUE;
}

void CNew3DCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client = {};
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    CDC* target = CDC::FromHandle(dis->hDC);
    CBitmapDC dc(target, client.right, client.bottom);
    dc.FillSolidRect(&client, m_clrBack);
    // WM_GETFONT returns null for a window using the system font. This font also sets the rim's
    // depth, so the title's font must be taken out again before that is measured.
    HGDIOBJ ownFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    dc.SelectObject(ownFont ? ownFont : ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);

    CXFont titleFont;
    titleFont.CreatePointFont(140, GetUIFontName());
    if (titleFont.GetSafeHandle()) {
        HGDIOBJ old = dc.SelectObject(titleFont.GetSafeHandle());
        RECT r = client;
        dc.DrawText(m_strTitle, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    }
    const int side = std::min(client.right, client.bottom);
    const int sx = (client.right - side) / 2;
    const int sy = (client.bottom - side) / 2;
    // In a 300x200 client area side is 200 and the disc spans (50, 60) to (250, 140): centre (150,
    // 100), radii 100 and 40.
    RECT disc = {sx, sy + side * 3 / 10, sx + side, sy + side * 7 / 10};
    const int cx = (disc.left + disc.right) / 2;
    const int cy = (disc.top + disc.bottom) / 2;
    const int rx = (disc.right - disc.left) / 2;
    const int ry = (disc.bottom - disc.top) / 2;
    const int count = std::min(std::max(m_nValues, 0), kPieValues);
    if (m_bDirty) {
        CPieGeometry g;
        ComputePieGeometry(m_dValue, count, cx, cy, rx, ry, g);
        for (int i = 0; i < kPieValues; ++i) {
            m_dShare[i] = g.m_dShare[i];
            m_ptStart[i] = g.m_ptStart[i];
            m_ptEnd[i] = g.m_ptEnd[i];
            m_ptLabel[i] = g.m_ptLabel[i];
            m_clrSide[i] = GetPieSideColor(m_clrSlice[i]);
        }
        m_bDirty = FALSE;
    }
    const int d = dc.GetTextExtent("0", 1).cy * 5 / 3;
    // The rim: the lower half of the disc moved down by d, below the centre line.
    CRgn lower, band, top, rim;
    lower.Attach(::CreateEllipticRgn(disc.left, disc.top + d, disc.right + 1, disc.bottom + d + 1));
    band.CreateRectRgn(disc.left, cy + d, disc.right + 1, disc.bottom + d + 1);
    lower.CombineRgn(&lower, &band, RGN_AND);
    CRgn middle;
    middle.CreateRectRgn(disc.left, cy, disc.right + 1, cy + d);
    // CombineRgn needs a destination region that already exists, so an empty one is made.
    rim.CreateRectRgn(0, 0, 0, 0);
    rim.CombineRgn(&lower, &middle, RGN_OR);
    top.Attach(::CreateEllipticRgn(disc.left, disc.top, disc.right + 1, disc.bottom + 1));
    rim.CombineRgn(&rim, &top, RGN_DIFF);

    dc.SelectObject(::GetStockObject(BLACK_PEN));
    double before = 0;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const double share = m_dShare[i];
        if (share <= 0)
            continue;
        CBrush brush(m_clrSlice[i]);
        HGDIOBJ oldBrush = dc.SelectObject(share < 0.01 ? ::GetStockObject(NULL_BRUSH) : brush.GetSafeHandle());
        // A whole disc starts and ends at one point; Ellipse draws it without a radial line. Pie
        // goes counterclockwise by default while the slices run clockwise, so the end point is
        // passed first.
        if (share >= 1.0)
            dc.Ellipse(disc.left, disc.top, disc.right, disc.bottom);
        else
            dc.Pie(disc.left, disc.top, disc.right, disc.bottom, m_ptEnd[i].x, m_ptEnd[i].y, m_ptStart[i].x,
                   m_ptStart[i].y);
        dc.SelectObject(oldBrush);
        // Slices run clockwise from the right, so those starting in the first half of the sum face
        // the viewer. The point test drops a slice that starts at the leftmost point when rounding
        // leaves before just under 0.5.
        if (before < 0.5 && (m_ptStart[i].y > cy || m_ptStart[i].x > cx)) {
            POINT end = m_ptEnd[i];
            // A slice from 0.3 to 0.7 shows its rim as far as 0.5, the leftmost point.
            if (end.y < cy || before + share > 0.5)
                end = POINT{cx - rx, cy};
            CRgn part;
            // Along the lower half x falls steadily from start to end, so a plain rectangle
            // between the two x values cuts out the slice's part of the rim.
            part.CreateRectRgn(std::min(end.x, m_ptStart[i].x), cy, std::max(end.x, m_ptStart[i].x) + 1,
                               disc.bottom + d + 1);
            part.CombineRgn(&part, &rim, RGN_AND);
            CBrush sideBrush(m_clrSide[i]);
            ::FillRgn(dc, part, sideBrush);
            ::Arc(dc, disc.left, disc.top + d, disc.right, disc.bottom + d, end.x, end.y + d, m_ptStart[i].x,
                  m_ptStart[i].y + d);
            dc.MoveTo(end.x, end.y);
            dc.LineTo(end.x, end.y + d);
            // A later slice shares this edge with the one before it.
            if (first) {
                dc.MoveTo(m_ptStart[i].x, m_ptStart[i].y);
                dc.LineTo(m_ptStart[i].x, m_ptStart[i].y + d);
            }
        }
        first = false;
        before += share;
    }
    dc.SetTextColor(0);
    for (int i = 0; i < count; ++i) {
        if (m_dShare[i] <= 0)
            continue;
        CString label;
        label.Format("%.0lf%%", m_dShare[i] * 100.0);
        CSize size = dc.GetTextExtent(label);
        // Half the text size to the left and up centres the label; the spare room right and below
        // does not move left, top aligned text.
        RECT r = {m_ptLabel[i].x - size.cx / 2, m_ptLabel[i].y - size.cy / 2, m_ptLabel[i].x + size.cx,
                  m_ptLabel[i].y + size.cy};
        dc.DrawText(label, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.Draw(target, 0, 0);
}
