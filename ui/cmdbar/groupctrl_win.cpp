/*
 * Shows a menu as a painted list and posts the command of the row clicked. LoadMenuItems reads the
 * menu into m_entries, sizes the window and asks for a repaint; DrawItem then lays the entries
 * out, paints the group frames and puts the entries over them. The mouse handlers lay out again
 * before their hit test, so the rectangles fit the current width. UpdateCommandUI asks a command
 * target about the rows and sets the enabled flags that painting and clicking read.
 */
#include "ui/cmdbar/groupctrl.h"

#include <algorithm>

#include "base/dpi.h"
#include "base/language.h"
#include "base/xfont.h"
#include "fw/menu.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

namespace {

int Scaled(int value)
{
    return ScaleSizeForDpi(value, value).cx;
}

// Calls itself for submenus, so the result mirrors the menu tree. An item whose data cannot be
// read is left out, and an invalid handle gives a count of -1 and so an empty list.
std::vector<GroupMenuItem> ReadMenu(HMENU menu)
{
    std::vector<GroupMenuItem> items;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
        info.dwTypeData = text;
        // Has to be set anew for each item, since GetMenuItemInfo overwrites it with the caption's
        // length. Longer captions are cut to 255 characters.
        info.cch = sizeof(text);
        if (!::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        GroupMenuItem item;
        item.m_strText = (info.fType & MFT_SEPARATOR) ? "" : text;
        // BuildGroupEntries skips id 0, so a separator does not become a row.
        item.m_nId = (info.fType & MFT_SEPARATOR) ? 0 : static_cast<int>(info.wID);
        if (info.hSubMenu) {
            item.m_bPopup = true;
            item.m_items = ReadMenu(info.hSubMenu);
        }
        items.push_back(item);
    }
    return items;
}

CString TranslateCaption(const CString& text)
{
    CString out = text;
    TranslateAndReplace(out, "", "");
    return out;
}

}  // namespace

// Writes the state straight into the row m_nEntry names. m_bChanged is set by a real change and
// not cleared here, so it adds up over a whole pass; an index outside the list changes no row.
void CGroupBtCmdUI::Enable(BOOL on)
{
    m_bEnableChanged = TRUE;
    if (!m_pControl || m_nEntry < 0 || m_nEntry >= static_cast<int>(m_pControl->m_entries.size()))
        return;
    CGroupEntry& entry = m_pControl->m_entries[static_cast<size_t>(m_nEntry)];
    const int state = on ? 1 : 0;
    if (entry.m_bEnabled != state) {
        entry.m_bEnabled = state;
        m_bChanged = TRUE;
    }
}

BEGIN_MESSAGE_MAP(CGroupCtrl2, CButton)
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGroupCtrl2::CGroupCtrl2()
    : m_nIconSize(Scaled(20)), m_nSmallIconSize(Scaled(16)), m_nRowHeight(Scaled(28)), m_nCompactRowHeight(Scaled(20)),
      m_nCompactHeadingHeight(Scaled(30)), m_crHeadingText(GetThemeColor(THEME_BLUE_TEXT))
{
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 120, GetUIFontName());
    // A font 16 high with an internal leading of 3 gives a heading height of 35.
    m_nHeadingHeight = 2 * tm.tmHeight + tm.tmInternalLeading;
}

CGroupCtrl2::~CGroupCtrl2() = default;

BOOL CGroupCtrl2::LoadMenuItems(UINT menuId, int group)
{
    CMenu menu;
    if (!menu.LoadMenu(menuId)) {
        // A null handle takes the normal path, so the old rows go and an existing window shrinks
        // to the 7 pixels of an empty list.
        LoadMenuItems(static_cast<HMENU>(nullptr), group);
        return FALSE;
    }
    // The entries hold their own texts and ids, so the menu is not needed after this call.
    LoadMenuItems(menu.m_hMenu, group);
    return TRUE;
}

void CGroupCtrl2::LoadMenuItems(HMENU menu, int group)
{
    // An index into the old list could lie past the end of the new one.
    m_nHover = -1;
    m_entries = menu ? BuildGroupEntries(ReadMenu(menu), group, TranslateCaption,
                                         [](UINT command) { return GetCommandImage(command); })
                     : std::vector<CGroupEntry>();
    Layout();
    if (m_hWnd) {
        RECT r = {};
        GetWindowRect(&r);
        SetWindowPos(nullptr, 0, 0, r.right - r.left, GetTotalHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(FALSE);
    }
}

int CGroupCtrl2::GetTotalHeight() const
{
    return GetGroupTotalHeight(m_entries, m_nRowHeight, m_nHeadingHeight);
}

// Works from the client width of the moment, so a resize needs no handling of its own. Without a
// window the width is 0 and a row would run from 5 to -5 unscaled; the rectangles become usable
// with the first call after the window exists.
void CGroupCtrl2::Layout()
{
    RECT client = {};
    if (m_hWnd)
        GetClientRect(&client);
    LayoutGroupEntries(m_entries, client.right, Scaled(5), m_bCompact ? m_nCompactRowHeight : m_nRowHeight,
                       m_bCompact ? m_nCompactHeadingHeight : m_nHeadingHeight);
}

void CGroupCtrl2::UpdateCommandUI(CCmdTarget* target)
{
    if (!m_bCommandUpdate || !target)
        return;
    // One object serves the whole pass: m_nEntry tells Enable which row to change, and m_bChanged
    // gathers the result, so there is at most one repaint.
    CGroupBtCmdUI state;
    state.m_pControl = this;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].IsHeading())
            continue;
        state.m_nEntry = static_cast<int>(i);
        state.m_nID = m_entries[i].m_nCommand;
        state.DoUpdate(target, FALSE);
    }
    if (state.m_bChanged && m_hWnd)
        Invalidate(FALSE);
}

void CGroupCtrl2::BuildImages()
{
    if (m_bImagesTried)
        return;
    // Set before loading, so a strip that fails is not tried again at each paint and its rows go
    // without icons. The flag is not reset, so the look and colours have to be set before the
    // first paint.
    m_bImagesTried = true;
    if (m_bLargeLook) {
        BuildLargeImages();
        return;
    }
    const int size = Scaled(18), small = Scaled(16);
    // Look 0 takes the theme's own bitmaps at fixed sizes of 18 and 16; the other looks bring one
    // coloured strip to the scaled sizes.
    if (GetThemeStyle(THEME_STYLE_LOOK) == 0) {
        const UINT strips[2] = {GetThemeBitmap(THEME_BMP_COMMANDS_18), GetThemeBitmap(THEME_BMP_COMMANDS_16)};
        const int sizes[2] = {18, 16};
        CImageList* lists[2] = {&m_icons, &m_smallIcons};
        for (int k = 0; k < 2; ++k) {
            CBitmap strip;
            if (!strips[k] || !strip.LoadBitmap(strips[k]))
                continue;
            if (lists[k]->Create(sizes[k], sizes[k], ILC_COLOR24 | ILC_MASK, 4, 4))
                lists[k]->Add(&strip, kKitMaskColor);
        }
        return;
    }
    const int sizes[2] = {size, small};
    CImageList* lists[2] = {&m_icons, &m_smallIcons};
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && !GetThemeBitmap(THEME_BMP_COMMANDS_16))
            continue;
        CNewBitmapX strip;
        if (!strip.LoadThemed(kColoredCommandStrip, m_crBackground, AutoIconColor(m_crBackground)))
            continue;
        // The images are square and side by side, so a strip of 320 by 16 holds 20 and is resized
        // to 360 by 18 for a size of 18. The inner maximum prevents a division by zero.
        const int count = std::max<int>(1, strip.GetSize().cx / std::max<int>(1, strip.GetSize().cy));
        if (!strip.Resize(m_crBackground, count * sizes[k], sizes[k]))
            continue;
        if (lists[k]->Create(sizes[k], sizes[k], ILC_COLOR24 | ILC_MASK, 4, 4))
            lists[k]->Add(&strip, kKitMaskColor);
    }
}

// The monochrome strip: normal icons grey on the background, the small
// ones and both hover sets in the automatic colour of their fill.
void CGroupCtrl2::BuildLargeImages()
{
    // The back colours are the two fills DrawLargeEntry uses, so an icon set has to be drawn on
    // the fill it was made for.
    struct Set {
        CImageList* list;
        int size;
        COLORREF back;
        COLORREF icon;
    } sets[4] = {
        {&m_icons, m_nIconSize, m_crBackground, 0xC0C0C0},
        {&m_smallIcons, m_nSmallIconSize, m_crBackground, AutoIconColor(m_crBackground)},
        {&m_hoverIcons, m_nIconSize, m_crHoverFill, AutoIconColor(m_crHoverFill)},
        {&m_smallHoverIcons, m_nSmallIconSize, m_crHoverFill, AutoIconColor(m_crHoverFill)},
    };
    for (const Set& set : sets) {
        CNewBitmapX strip;
        if (!strip.LoadThemed(kMonoCommandStrip, set.back, set.icon))
            continue;
        const int count = std::max<int>(1, strip.GetSize().cx / std::max<int>(1, strip.GetSize().cy));
        // A strip that already has the right height is used as loaded.
        if (strip.GetSize().cy != set.size && !strip.Resize(set.back, count * set.size, set.size))
            continue;
        if (set.list->Create(set.size, set.size, ILC_COLOR24 | ILC_MASK, 4, 4))
            set.list->Add(&strip, kKitMaskColor);
    }
}

void CGroupCtrl2::DrawLargeEntry(CDC* dc, int index)
{
    const CGroupEntry& entry = m_entries[static_cast<size_t>(index)];
    const GroupEntryText text = ParseGroupEntryText(entry.m_strText);
    const bool heading = entry.IsHeading();
    int points = heading ? 130 : 110;
    // In compact form a bold heading has the size of the rows, and only one of normal weight is
    // larger.
    if (m_bCompact)
        points = heading ? (m_bBoldHeadings ? 100 : 110) : 100;
    const bool bold = text.m_bBold || (heading && m_bBoldHeadings);
    CXFont font;
    (bold ? font.CreateBoldPointFont(points, GetUIFontName(), dc->m_hDC)
          : font.CreatePointFont(points, GetUIFontName(), dc->m_hDC));
    const bool hover = !heading && index == m_nHover && entry.m_bEnabled;
    COLORREF color = entry.m_bEnabled ? m_crText : m_crDisabledText;
    if (heading)
        color = m_crHeadingText;
    else if (hover)
        color = m_crHoverText;
    // The last choice wins: a tag's colour replaces the heading and hover colours, but a disabled
    // row stays in the disabled colour.
    if (text.m_bColored && entry.m_bEnabled)
        color = text.m_crText;
    const RECT r = entry.m_rect;
    dc->FillSolidRect(&r, hover ? m_crHoverFill : m_crBackground);
    const int side = m_bCompact ? m_nSmallIconSize : m_nIconSize;
    if (!heading && entry.m_nImage >= 0) {
        CImageList& icons = m_bCompact ? (hover ? m_smallHoverIcons : m_smallIcons) : (hover ? m_hoverIcons : m_icons);
        const int height = m_bCompact ? m_nCompactRowHeight : m_nRowHeight;
        // A row 28 high with an icon of 20 puts it (28 - 1 - 20) / 2 = 3 below the row's top. An
        // icon higher than the row starts at the top and not above it.
        const int top = r.top + std::max(0, (height - 1 - side) / 2);
        if (icons.GetSafeHandle())
            icons.Draw(dc, entry.m_nImage, CPoint(r.left + 5, top), ILD_TRANSPARENT);
    }
    CDCSelect select(dc->m_hDC, font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    RECT tr = r;
    tr.right -= Scaled(3);
    UINT flags = DT_SINGLELINE | DT_NOPREFIX;
    if (heading) {
        tr.bottom -= 6;
        if (m_bHeadingsLeft)
            tr.left += Scaled(7);
        flags |= DT_BOTTOM | (m_bHeadingsLeft ? DT_LEFT : DT_RIGHT);
    } else {
        // The icon starts 5 in, which leaves 10 pixels between it and the text, or 8 in compact
        // form. Rows without an image keep the same indent, so captions line up.
        tr.left += side + (m_bCompact ? 13 : 15);
        tr.top += 1;
        tr.bottom -= 1;
        flags |= DT_VCENTER | DT_LEFT;
    }
    dc->DrawText(text.m_strText, &tr, flags);
}

void CGroupCtrl2::DrawEntry(CDC* dc, int index)
{
    if (m_bLargeLook) {
        DrawLargeEntry(dc, index);
        return;
    }
    const CGroupEntry& entry = m_entries[static_cast<size_t>(index)];
    const GroupEntryText text = ParseGroupEntryText(entry.m_strText);
    const bool heading = entry.IsHeading();
    int points = heading && !m_bBoldHeadings ? 100 : 90;
    if (m_bCompact)
        points = heading ? (m_bBoldHeadings ? 80 : 90) : 80;
    const bool bold = text.m_bBold || (heading && m_bBoldHeadings);
    const CString face = GetUIFontName();
    CXFont font;
    (bold ? font.CreateBoldPointFont(points, face, dc->m_hDC) : font.CreatePointFont(points, face, dc->m_hDC));
    RECT r = entry.m_rect;
    // A caption that comes within 36 pixels of the row's width gets a font one step smaller: in a
    // row 190 wide, a text of 160 goes from 90 to 80. It is measured only once, so a text still
    // too long is clipped. Size 80 is not reduced.
    if (points > 80) {
        SIZE extent = {};
        {
            // The block ends the selection before the font may be created again below.
            CDCSelect select(dc->m_hDC, font);
            ::GetTextExtentPoint32A(dc->m_hDC, text.m_strText, text.m_strText.GetLength(), &extent);
        }
        if (extent.cx >= (r.right - r.left) - 36)
            (bold ? font.CreateBoldPointFont(points - 10, face, dc->m_hDC)
                  : font.CreatePointFont(points - 10, face, dc->m_hDC));
    }
    COLORREF fill = entry.m_nGroup > 0 ? GetRowColor(entry.m_nGroup) : m_crBackground;
    COLORREF color = entry.m_bEnabled ? m_crText : m_crDisabledText;
    if (heading) {
        fill = m_crBackground;
        color = m_crHeadingText;
    } else if (index == m_nHover && entry.m_bEnabled) {
        const int g = entry.m_nGroup;
        // Group 6 and rows without a group colour take the control's own hover fill; a row of
        // group 3 takes the medium shade of group 3.
        fill = g == -1 || g == 0 || g == 6 ? m_crHoverFill : GetRowColorMedium(g);
        color = 0x141414;
    }
    if (text.m_bColored && entry.m_bEnabled)
        color = text.m_crText;
    // A heading is not filled, because the frame's top edge runs through its lower part and would
    // be painted over. DrawItem has already laid the background.
    if (!heading)
        dc->FillSolidRect(&r, fill);
    if (!heading && entry.m_nImage >= 0) {
        CImageList& icons = m_bCompact ? m_smallIcons : m_icons;
        const int side = m_bCompact ? Scaled(16) : Scaled(18);
        const int height = m_bCompact ? m_nCompactRowHeight : m_nRowHeight;
        if (icons.GetSafeHandle())
            icons.Draw(dc, entry.m_nImage, CPoint(r.left + Scaled(5), r.top + (height - side) / 2 - 1), ILD_TRANSPARENT);
    }
    CDCSelect select(dc->m_hDC, font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    RECT tr = r;
    tr.right -= Scaled(3);
    UINT flags = DT_SINGLELINE | DT_NOPREFIX;
    if (heading) {
        tr.bottom -= Scaled(6);
        if (m_bHeadingsLeft)
            tr.left += Scaled(7);
        flags |= DT_BOTTOM | (m_bHeadingsLeft ? DT_LEFT : DT_RIGHT);
    } else {
        // Before scaling, 33 is the icon's offset of 5, its side of 18 and a space of 10; in
        // compact form 28 is 5 + 16 + 7.
        tr.left += m_bCompact ? Scaled(28) : Scaled(33);
        tr.top += 1;
        tr.bottom -= 1;
        flags |= DT_VCENTER | DT_LEFT;
    }
    dc->DrawText(text.m_strText, &tr, flags);
    if (!heading && entry.m_bLineBelow) {
        // The table is read only for groups 1 to 7, since a caller of LoadMenuItems can pass in a
        // larger group.
        const COLORREF line = entry.m_nGroup >= 1 && entry.m_nGroup <= 7 ? RowColorTable[2][entry.m_nGroup] : m_crFrame;
        CPen pen(PS_SOLID, 1, line);
        CDCSelect linePen(dc, &pen);
        dc->MoveTo(r.left - Scaled(4), r.bottom - 1);
        dc->LineTo(r.right - Scaled(5), r.bottom - 1);
    }
}

void CGroupCtrl2::DrawItem(LPDRAWITEMSTRUCT dis)
{
    BuildImages();
    // Must come before GetGroupFrames, which reads the rectangles set here.
    Layout();
    RECT client = {};
    GetClientRect(&client);
    CDC* target = CDC::FromHandle(dis->hDC);
    // At least 1 by 1, so an empty client area does not ask for a bitmap of size zero.
    CBitmapDC memory(target, std::max<int>(1, client.right), std::max<int>(1, client.bottom));
    // If the memory bitmap cannot be had, the same code paints straight to the target and the copy
    // at the end is left out.
    CDC* dc = memory.GetSafeHdc() ? static_cast<CDC*>(&memory) : target;
    dc->FillSolidRect(&client, m_crBackground);
    const std::vector<GroupFrame> frames = m_bLargeLook ? std::vector<GroupFrame>() : GetGroupFrames(m_entries, Scaled(3));
    for (const GroupFrame& frame : frames) {
        const int g = frame.m_nGroup;
        // Group 0, a heading without rows, gets the neutral frame colour on the background; a
        // group above 7 gets a white line.
        const COLORREF line = g >= 1 && g <= 7 ? RowColorTable[2][g] : (g > 7 ? 0xFFFFFF : m_crFrame);
        const COLORREF fill = g > 0 ? GetRowColor(g) : m_crBackground;
        CPen pen(PS_SOLID, m_nFramePen, line);
        CBrush brush(fill);
        // Declared after the pen and brush, so the selections end before the objects they use are
        // destroyed.
        CDCSelect selectPen(dc, &pen);
        CDCSelect selectBrush(dc, &brush);
        const RECT& f = frame.m_rect;
        if (m_bFlatFrames) {
            // The flat form has lines at top and bottom only. The lower one is drawn at bottom - 1
            // because the bottom edge lies outside the rectangle.
            dc->FillSolidRect(&f, fill);
            dc->MoveTo(f.left, f.top);
            dc->LineTo(f.right, f.top);
            dc->MoveTo(f.left, f.bottom - 1);
            dc->LineTo(f.right, f.bottom - 1);
        } else {
            ::RoundRect(dc->m_hDC, f.left, f.top, f.right, f.bottom, 5, 5);
        }
    }
    // Rows go over the frames, which would otherwise cover them with their fill.
    for (size_t i = 0; i < m_entries.size(); ++i)
        DrawEntry(dc, static_cast<int>(i));
    if (dc != target)
        memory.Draw(target, 0, 0);
}

BOOL CGroupCtrl2::OnEraseBkgnd(CDC*)
{
    // DrawItem fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

void CGroupCtrl2::SetHover(int index)
{
    // Movement within one row causes no repaint. An index of -1 is a normal value here and removes
    // the highlight.
    if (index == m_nHover)
        return;
    m_nHover = index;
    Invalidate(FALSE);
}

void CGroupCtrl2::OnMouseMove(UINT, CPoint point)
{
    // The window may have been resized since the last paint, which would leave the stored
    // rectangles out of date.
    Layout();
    SetHover(HitTestGroupEntries(m_entries, point));
}

void CGroupCtrl2::OnLButtonDown(UINT, CPoint point)
{
    Layout();
    const int index = HitTestGroupEntries(m_entries, point);
    // Done before the enabled test, so a click on empty space or a heading also clears an old
    // highlight.
    SetHover(index);
    if (index < 0)
        return;
    const CGroupEntry& entry = m_entries[static_cast<size_t>(index)];
    if (!entry.m_bEnabled)
        return;
    // With m_bPostOwnId the parent receives the control's id in place of the row's command. The
    // message is posted, so its handler runs after this method has returned and may rebuild the
    // list that entry refers to.
    const UINT command = entry.m_bPostOwnId ? static_cast<UINT>(GetDlgCtrlID()) : entry.m_nCommand;
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, command, 0);
}
