/*
 * Completes typed text in an editable combo and draws the items of a combo and a list box with
 * icons. The completing combo keeps its own record of added texts beside the window's list and can
 * put off filling until the list is needed. In the owner-drawn controls SetBitmap turns a strip
 * into a mask-coloured image list, and DrawItem picks from it by the low byte of the item data.
 * Mark-up and key search rules come from the portable part; the painting here only applies their
 * results.
 */
#include "ui/controls/combos.h"

#include "base/dpi.h"
#include "base/syshelpers.h"
#include "base/xfont.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

namespace {

int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

UINT ImageListDepth(const CBitmap& bitmap)
{
    BITMAP bm = {};
    bitmap.GetBitmap(&bm);
    return bm.bmBitsPixel >= 24 ? ILC_COLOR24 : ILC_COLOR4;
}

// A fresh image list of square cells made from the strip; false leaves the
// list as it was.
bool BuildImageList(CImageList& list, CNewBitmapX& strip, int size, UINT depth)
{
    // Both steps work on a local list, whose destructor frees it on failure. Detach gives up the
    // handle, so that destructor does not destroy the list just handed over.
    CImageList built;
    if (!built.Create(size, size, ILC_MASK | depth, 0, 1))
        return false;
    if (built.Add(&strip, kKitMaskColor) < 0)
        return false;
    list.Attach(built.Detach());
    return true;
}

}  // namespace

// ---- CAutoComboBox

BEGIN_MESSAGE_MAP(CAutoComboBox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChange)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnListNeeded)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnListNeeded)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

int CAutoComboBox::AddUniqueString(const CString& text)
{
    if (text.IsEmpty())
        return -1;
    // Only texts added through this method are known here. Strings put into the box directly, or
    // removed from it, do not change the buckets, so mixing the two ways breaks the duplicate
    // check.
    CMyStringArray& bucket = m_Buckets[AutoComboBucket(text)];
    if (bucket.FindNoCase(text) >= 0)
        return -1;
    bucket.Add(text);
    return AddString(text);
}

void CAutoComboBox::SetDeferredFill(std::function<void()> fill)
{
    m_DeferredFill = std::move(fill);
}

void CAutoComboBox::RunDeferredFill()
{
    if (!m_DeferredFill)
        return;
    // Taken first: the fill may ask for the list again.
    std::function<void()> fill = std::move(m_DeferredFill);
    m_DeferredFill = nullptr;
    fill();
}

BOOL CAutoComboBox::OnListNeeded()
{
    RunDeferredFill();
    // FALSE lets the notification go on to the parent, which may handle it as well.
    return FALSE;
}

// Completes only when the text has grown. Typing "Ber" with "Berlin" in the list shows "Berlin"
// with "lin" selected, and 3 is remembered. Typing "n" replaces the selection and gives "Bern", 4
// > 3, so the search runs again. Backspace instead removes the selection, 3 <= 3, and nothing is
// completed; otherwise the user could never delete the ending.
BOOL CAutoComboBox::OnEditChange()
{
    RunDeferredFill();
    const int len = GetWindowTextLength();
    if (m_nTypedLength != -1 && len <= m_nTypedLength) {
        m_nTypedLength = len;
        return FALSE;
    }
    m_nTypedLength = len;
    CString typed = GetWindowText();
    // The exact search goes first, since the prefix search could stop at an earlier, longer item,
    // such as "Romania" for a typed "Rom".
    int found = FindStringExact(-1, typed);
    if (found < 0)
        found = FindString(-1, typed);
    if (found < 0)
        return FALSE;
    CString item;
    GetLBText(found, item);
    if (item.GetLength() >= len) {
        SetWindowText(item);
        SetEditSel(len, -1);
    }
    return FALSE;
}

HBRUSH CAutoComboBox::OnCtlColor(CDC*, CWnd* control, UINT ctlType)
{
    // The edit field inside the combo is reached through its first colour request, and the flag
    // keeps this to one time. The field then scrolls sideways and takes up to 2000 characters.
    if (ctlType == CTLCOLOR_EDIT && !m_bEditPrepared && control) {
        m_bEditPrepared = TRUE;
        control->ModifyStyle(0, ES_AUTOHSCROLL);
        control->SendMessage(EM_LIMITTEXT, 2000);
    }
    return (HBRUSH)Default();
}

// ---- CBitmapCombo

BEGIN_MESSAGE_MAP(CBitmapCombo, CComboBox)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBitmapCombo::CBitmapCombo()
{
    // The sizes are settled in the constructor so that MeasureItem can already answer while the
    // window is being created. A height of 16 gives items of 16 * 3 / 2 = 24.
    TEXTMETRICA tm;
    GetFontTextMetrics(&tm, 90, "");
    if (tm.tmHeight > 0)
        m_nIconSize = tm.tmHeight;
    m_nItemHeight = m_nIconSize * 3 / 2;
}

BOOL CBitmapCombo::SetBitmap(UINT bitmapId)
{
    CNewBitmapX strip;
    if (!strip.LoadBitmap(bitmapId))
        return FALSE;
    // The depth is read from the strip as loaded, before any scaling.
    const UINT depth = ImageListDepth(strip);
    CSize size = strip.GetSize();
    // The strip's height is taken as cell size only from 16 to 48, else 16. A strip of 320 x 32
    // has 10 cells and is scaled to 160 x 16 for icon size 16. One narrower than a cell counts as
    // a single cell.
    int cell = (size.cy >= 16 && size.cy <= 48) ? size.cy : 16;
    if (cell != m_nIconSize) {
        int cells = size.cx / cell > 0 ? size.cx / cell : 1;
        if (!strip.Resize(0xFFFFFF, cells * m_nIconSize, m_nIconSize))
            return FALSE;
    }
    if (!BuildImageList(m_ImageList, strip, m_nIconSize, depth))
        return FALSE;
    if (m_hWnd)
        SetItemHeight(0, m_nItemHeight);
    return TRUE;
}

void CBitmapCombo::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = m_nItemHeight;
}

void CBitmapCombo::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const RECT& r = dis->rcItem;
    const bool hasImages = m_ImageList.GetSafeHandle() != nullptr;
    const int focusLeft = r.left + (hasImages ? m_nIconSize + 1 : m_nIconSize / 2 - 1);
    RECT focus = {focusLeft, r.top, r.right, r.bottom};

    // DrawFocusRect inverts pixels, so drawing it a second time removes it. A pure focus change
    // therefore needs no more than this call, both for gaining and for losing the focus.
    if (dis->itemAction == ODA_FOCUS) {
        dc->DrawFocusRect(&focus);
        return;
    }
    const bool enabled = !(dis->itemState & ODS_DISABLED) && IsWindowEnabled();
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    COLORREF back, text;
    if (!enabled) {
        back = ::GetSysColor(COLOR_BTNFACE);
        text = 0x787878;
    } else {
        back = selected ? GetThemeColor(THEME_SELECTION_BACK) : 0xFFFFFF;
        text = GetContrastTextColor(back);
    }
    // An item number of -1 means there is no item to show, as in an empty list or without a
    // selection; GetLBText must not be reached with it.
    if ((int)dis->itemID < 0) {
        dc->FillSolidRect(&r, enabled ? 0xFFFFFF : back);
        return;
    }
    if (!(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;

    CDCState state(dc);
    dc->FillSolidRect(&r, back);
    int textLeft = r.left + m_nIconSize / 2;
    if (hasImages) {
        int image = (int)(dis->itemData & 0xFF);
        // An index beyond the strip, such as 255 in a short one, draws no icon, but the text keeps
        // its place. With icon size 16 the icon covers 4 to 20 and the text starts at 24; without
        // an image list it starts at 8.
        if (image < m_ImageList.GetImageCount()) {
            POINT p = {r.left + m_nIconSize / 4, r.top + (r.bottom - r.top - m_nIconSize) / 2};
            ImageList_DrawEx(m_ImageList, image, dis->hDC, p.x, p.y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        }
        textLeft = r.left + m_nIconSize * 3 / 2;
    }

    CString raw;
    GetLBText((int)dis->itemID, raw);
    ComboItemMarkup m = ParseComboItemMarkup(raw);
    // Grey gives way on a selected item, where the text keeps the contrast colour chosen for the
    // selection.
    if (m.m_bGray && enabled && !selected)
        text = 0x6E6E6E;
    if (m.m_bTab)
        textLeft += m_nIconSize / 2;

    if (m.m_bLine) {
        CPen pen(PS_SOLID, 1, GetThemeColor(THEME_PANEL_LINE));
        CDCSelect sel(dc, &pen);
        int y = (r.top + r.bottom) / 2;
        dc->MoveTo(textLeft, y);
        dc->LineTo(r.right - m_nIconSize / 2, y);
    } else {
        CXFont font;
        if (m.m_bBold)
            font.CreateBoldPointFont(90, GetUIFontName(), dis->hDC);
        else
            font.CreatePointFont(90, GetUIFontName(), dis->hDC);
        CDCSelect sel(dis->hDC, (HGDIOBJ)font.GetSafeHandle());
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(text);
        RECT tr = {textLeft, r.top, r.right, r.bottom};
        dc->DrawText(m.m_Text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (dis->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&focus);
}

void CBitmapCombo::OnKeyDown(UINT key, UINT, UINT)
{
    // Key codes of letters are the upper-case characters whether or not Shift is held. Other keys,
    // arrows included, keep their standard behaviour.
    if (key < 'A' || key > 'Z') {
        Default();
        return;
    }
    CStringArray texts;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CString t;
        GetLBText(i, t);
        texts.Add(t);
    }
    int found = FindComboLetterItem(texts, GetCurSel(), (char)key);
    if (found >= 0)
        SetCurSel(found);
}

void CBitmapCombo::OnChar(UINT ch, UINT, UINT)
{
    // Unlike the key code, the character comes in the case typed, so both ranges have to be
    // dropped.
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
        return;
    Default();
}

void CBitmapCombo::OnDestroy()
{
    m_ImageList.DeleteImageList();
    Default();
}

// ---- CBitmapList

BEGIN_MESSAGE_MAP(CBitmapList, CListBox)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBitmapList::CBitmapList()
{
    m_nItemHeight = Scaled(18);
}

BOOL CBitmapList::SetBitmap(UINT bitmapId)
{
    CNewBitmapX strip;
    if (!strip.LoadBitmap(bitmapId))
        return FALSE;
    const UINT depth = ImageListDepth(strip);
    const int size = Scaled(16);
    // Every step that can fail comes before the member list is replaced, so an early return leaves
    // the old icons in use.
    if (!strip.ResizeSmooth(-1, size))
        return FALSE;
    if (!BuildImageList(m_ImageList, strip, size, depth))
        return FALSE;
    if (m_hWnd)
        SetItemHeight(0, m_nItemHeight);
    return TRUE;
}

void CBitmapList::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = m_nItemHeight;
}

void CBitmapList::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const RECT& r = dis->rcItem;
    // Unscaled, the icon column is 18 pixels wide, the focus frame starts at 19 and the text at
    // 20. The selection colour starts right of the icon column, which always keeps the window
    // colour.
    RECT focus = {r.left + Scaled(19), r.top, r.right, r.bottom};
    if (dis->itemAction == ODA_FOCUS) {
        dc->DrawFocusRect(&focus);
        return;
    }
    if ((int)dis->itemID < 0 || !(dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;

    CDCState state(dc);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    RECT icon = {r.left, r.top, r.left + Scaled(18), r.bottom};
    dc->FillSolidRect(&icon, window);
    int image = (int)(dis->itemData & 0xFF);
    if (m_ImageList.GetSafeHandle() && image < m_ImageList.GetImageCount()) {
        int y = r.top + (r.bottom - r.top - Scaled(16)) / 2;
        ImageList_DrawEx(m_ImageList, image, dis->hDC, r.left, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
    }

    COLORREF text = IsWindowEnabled() ? ::GetSysColor(COLOR_WINDOWTEXT) : 0x808080;
    COLORREF back = window;
    // Selection colours replace the disabled grey too, as this comes after the choice by enabled
    // state.
    if (dis->itemState & ODS_SELECTED) {
        text = GetThemeColor(THEME_SELECTION_TEXT);
        back = GetThemeColor(THEME_SELECTION_BACK);
    }
    CString label;
    GetText((int)dis->itemID, label);
    CFont bold;
    if ((int)dis->itemID == m_nMarkedItem) {
        label += "*";
        LOGFONTA lf = {};
        CFontRef* current = GetFont();
        // The bold font is derived from the list's own font to keep its face and size. If the list
        // has none set, the marked item just gets the "*" and is drawn in the font already in the
        // device context.
        if (current && current->GetSafeHandle() && current->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            bold.CreateFontIndirect(&lf);
        }
    }
    // Declared after bold and so destroyed before it; a font should not be deleted while it is
    // selected. Selecting the current font again covers the unmarked items without a second
    // branch.
    CDCSelect sel(dis->hDC, bold.GetSafeHandle() ? bold.GetSafeHandle() : ::GetCurrentObject(dis->hDC, OBJ_FONT));
    RECT tr = {r.left + Scaled(20), r.top, r.right, r.bottom};
    RECT fill = {icon.right, r.top, r.right, r.bottom};
    dc->FillSolidRect(&fill, back);
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(back);
    dc->SetTextColor(text);
    dc->DrawText(label, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (dis->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&focus);
}

void CBitmapList::OnDestroy()
{
    m_ImageList.DeleteImageList();
    Default();
}
