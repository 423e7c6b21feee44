/*
 * Turns plain menus into themed ones and answers the size and paint requests that arrive while
 * they are open. MakeOwnerDraw or CMyPopupMenu::Show packs image, kind and flag into the item
 * data; MeasureItem and DrawItem unpack it later and read the text back from the menu itself.
 * Measuring comes first and settles the icon size, which the image lists, built on the first draw,
 * then use. ActiveOwnerDrawMenu must point to the open menu during tracking, since the window
 * handlers reach the menu through it.
 */
#include "ui/cmdbar/metromenu.h"
#include "ui/core/bitmapx.h"
#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/xfont.h"
#include "ui/core/theme.h"
#include "fw/winapp.h"

CMetroMenu* ActiveOwnerDrawMenu = nullptr;

namespace {

const int kCheckImage = 27;
const COLORREF kShortcutColor = 0x828282;

// A font of the menu's size (tenths of a point) in the UI face.
bool MakeMenuFont(CFont& font, int tenths, bool bold, CDC* dc)
{
    LOGFONTA lf = {};
    // CreatePointFontIndirect reads lfHeight as tenths of a point and converts it with the
    // resolution of dc, so 100 gives a 10-point font.
    lf.lfHeight = tenths;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, GetUIFontName(), LF_FACESIZE);
    return font.CreatePointFontIndirect(&lf, dc) != FALSE;
}

// For measuring only: DrawText shows an ampersand as an underline, so counting its width would
// make the item too wide.
CString WithoutAmpersands(const CString& text)
{
    CString s = text;
    s.Remove('&');
    return s;
}

bool BuildList(CImageList& list, UINT strip, COLORREF background, int width, int height)
{
    CNewBitmapX bitmap;
    if (!bitmap.LoadThemed(strip, background, 1))
        return false;
    // Every image in the list must have the list's height, so a strip of another height is resized
    // before it is cut up.
    if (bitmap.GetSize().cy != height && !bitmap.Resize(background, -1, height))
        return false;
    CSize s = bitmap.GetSize();
    // The strip's width decides the initial image count: 640 pixels at 20 per image give 32. The
    // inner test avoids a division by zero.
    if (!list.Create(width, height, ILC_COLOR24 | ILC_MASK, s.cx / (width > 0 ? width : 1), 1))
        return false;
    list.Add(&bitmap, kKitMaskColor);
    return true;
}

}  // namespace

CMetroMenu::~CMetroMenu()
{
    // A menu destroyed while still registered must not leave a dangling pointer for later measure
    // and draw messages.
    if (ActiveOwnerDrawMenu == this)
        ActiveOwnerDrawMenu = nullptr;
    m_normalImages.DeleteImageList();
    m_highlightImages.DeleteImageList();
    DestroyMenu();
}

// Works in place on any menu, by position because sub-menus and separators have no usable command
// id. Sub-menus are converted recursively with flag 0, so the caller's flag marks the top level
// only.
void CMetroMenu::MakeOwnerDraw(CMenu* menu, BYTE flag)
{
    if (!menu || !menu->m_hMenu)
        return;
    int count = menu->GetMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        UINT id = menu->GetMenuItemID(pos);
        HMENU sub = ::GetSubMenu(menu->m_hMenu, pos);
        int kind = sub ? 2 : (id == 0 ? 1 : 0);
        int image = (sub || id == 0) ? -1 : GetCommandImage(id);
        // Image 5 of a plain command with flag 1 gives 0x00050001; a sub-menu has image -1, stored
        // as 0xFFFF, and with flag 0 gives 0xFFFF0200.
        DWORD data = ((DWORD)(image & 0xFFFF) << 16) | ((DWORD)kind << 8) | flag;
        char buffer[201] = "";
        MENUITEMINFOA read = {sizeof(read)};
        read.fMask = MIIM_STRING;
        read.dwTypeData = buffer;
        read.cch = sizeof(buffer) - 1;
        CString text;
        // The text is read before the item changes, translated, and stored again below, because
        // GetItemText fetches it from the menu at measure and draw time.
        if (kind != 1 && ::GetMenuItemInfoA(menu->m_hMenu, pos, TRUE, &read))
            text = CLanguageTable::GetInstance().Lookup(CString(buffer), GetLanguageIndex());
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_DATA | (kind != 1 ? MIIM_STRING : 0);
        info.fType = MFT_OWNERDRAW | (kind == 1 ? MFT_SEPARATOR : 0);
        info.dwItemData = data;
        info.dwTypeData = const_cast<char*>(text.GetString());
        ::SetMenuItemInfoA(menu->m_hMenu, pos, TRUE, &info);
        if (sub)
            MakeOwnerDraw(CMenu::FromHandle(sub), 0);
    }
}

// Accepts whole points up to 40 or tenths of a point above that: 9 and 90 both give a font size of
// 90, as does a negative value. The icon size looks at the raw argument, so only a literal 9 or 10
// gets 18 or 20.
void CMetroMenu::SetFontSize(int points)
{
    if (points < 0)
        m_nFontSize = 90;
    else if (points <= 40)
        m_nFontSize = points * 10;
    else
        m_nFontSize = points;
    int icon = points == 9 ? 18 : points == 10 ? 20
                                               : 16;
    m_nIconWidth = m_nIconHeight = icon;
    // The lists were cut for the old icon size; with the handles gone, BuildImageLists makes new
    // ones at the next draw.
    m_normalImages.DeleteImageList();
    m_highlightImages.DeleteImageList();
}

void CMetroMenu::UpdateCommandUI(CCmdTarget* target)
{
    CMenu* sub = GetSubMenu(0);
    if (!sub)
        return;
    int count = sub->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        UINT id = sub->GetMenuItemID(i);
        // Separators report id 0 and sub-menus -1; neither is a command the target could update.
        if (id == 0 || id == (UINT)-1)
            continue;
        CCmdUI ui;
        ui.m_pMenu = sub;
        ui.m_nID = id;
        ui.m_nIndex = i;
        ui.m_nIndexMax = count;
        ui.DoUpdate(target, FALSE);
    }
}

bool CMetroMenu::AppendSeparator()
{
    MENUITEMINFOA info = {sizeof(info)};
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW | MFT_SEPARATOR;
    // No image (0xFFFF), kind 1, flag 0, in the same layout that MakeOwnerDraw writes.
    info.dwItemData = 0xFFFF0100;
    return ::InsertMenuItemA(m_hMenu, GetMenuItemCount(), TRUE, &info) != FALSE;
}

// Looks the item up by command id, not position. The result is empty when there is no menu or no
// such item, and text beyond the buffer is cut.
CString CMetroMenu::GetItemText(CString& out, UINT command)
{
    out.Empty();
    char buffer[512] = "";
    MENUITEMINFOA info = {sizeof(info)};
    info.fMask = MIIM_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof(buffer) - 1;
    if (m_hMenu && ::GetMenuItemInfoA(m_hMenu, command, FALSE, &info))
        out = buffer;
    return out;
}

void CMetroMenu::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    CWnd* main = AfxGetMainWnd();
    HWND hwnd = main ? main->m_hWnd : nullptr;
    // With no main window hwnd is null and this is the screen's DC; ReleaseDC below must get the
    // same handle.
    HDC hdc = ::GetDC(hwnd);
    CDC* dc = CDC::FromHandle(hdc);
    CFont font;
    MakeMenuFont(font, m_nFontSize, false, dc);
    TEXTMETRICA tm = {};
    {
        CDCSelect select(dc, &font);
        dc->GetTextMetrics(&tm);
        // Overwrites the size chosen by SetFontSize: the icon is as tall as the font, but at least
        // 20 pixels. DrawItem relies on this value for its icon column.
        m_nIconWidth = m_nIconHeight = tm.tmHeight > 20 ? tm.tmHeight : 20;
        int kind = (mis->itemData >> 8) & 0xFF;
        if (kind == 1) {
            mis->itemWidth = 2 * tm.tmAveCharWidth;
            mis->itemHeight = tm.tmHeight / 2;
        } else {
            CString text;
            GetItemText(text, mis->itemID);
            CSize s = dc->GetTextExtent(WithoutAmpersands(text));
            mis->itemWidth = s.cx + 3 * tm.tmAveCharWidth + m_nIconWidth;
            // A font 15 pixels high gives items of 25 pixels and, above, separators of 7.
            mis->itemHeight = tm.tmHeight * 5 / 3;
        }
    }
    ::ReleaseDC(hwnd, hdc);
}

void CMetroMenu::BuildImageLists()
{
    // An existing normal list means the work is done, so this is cheap to call on every draw.
    // Bitmap id 0 stands for a menu without images.
    if (m_nBitmapId == 0 || m_normalImages.m_hImageList)
        return;
    BuildList(m_normalImages, m_nBitmapId, GetThemeColor(THEME_MENU_BACK), m_nIconWidth, m_nIconHeight);
    // A second set is prepared against the highlight colour, so that images on a selected item
    // blend with its fill instead of the menu background.
    if (BuildList(m_highlightImages, m_nBitmapId, GetThemeColor(THEME_MENU_HOT_FILL), m_nIconWidth, m_nIconHeight))
        m_highlightImages.SetBkColor(GetThemeColor(THEME_MENU_HOT_FILL));
}

void CMetroMenu::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (dis->CtlType != ODT_MENU)
        return;
    BuildImageLists();
    CDC* dc = CDC::FromHandle(dis->hDC);
    CDCState state(dc);
    DWORD data = (DWORD)dis->itemData;
    int image = (int)(data >> 16);
    if (image == 0xFFFF)
        image = -1;
    int kind = (data >> 8) & 0xFF;
    HMENU menu = (HMENU)dis->hwndItem;
    UINT menuState = ::GetMenuState(menu, dis->itemID, MF_BYCOMMAND);
    // GetMenuState returns -1 for an unknown item, which has every bit set; without the second
    // test such an item would look both checked and disabled.
    bool checked = (menuState & MF_CHECKED) != 0 && menuState != (UINT)-1;
    bool disabled = (menuState & MF_GRAYED) != 0 && menuState != (UINT)-1;
    // GMDI_USEDISABLED also reports a default item that is disabled, so it keeps its bold font and
    // lighter background.
    UINT defaultId = ::GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
    bool isDefault = kind != 1 && defaultId != (UINT)-1 && defaultId == dis->itemID;

    COLORREF background = isDefault ? 0xF0F0F0 : GetThemeColor(THEME_MENU_BACK);
    COLORREF textColor = disabled ? 0xA0A0A0 : GetThemeColor(THEME_MENU_TEXT);
    COLORREF fill = GetThemeColor(THEME_MENU_HOT_FILL);

    CFont font;
    MakeMenuFont(font, ReduceFontSizeForDpiIfSet(m_nFontSize), isDefault, dc);
    dc->SelectObject(&font);
    TEXTMETRICA tm = {};
    dc->GetTextMetrics(&tm);
    int m = tm.tmAveCharWidth;

    RECT item = dis->rcItem;
    RECT iconRect = {item.left, item.top, item.left + m + m_nIconWidth, item.bottom};
    bool hasImages = m_nBitmapId != 0 || m_bSwatches;
    // Without images or swatches the text starts at the item's left edge and no icon column is
    // reserved.
    RECT textRect = {hasImages ? iconRect.right : item.left, item.top, item.right, item.bottom};

    bool selected = (dis->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (selected) {
            CBrush brush(fill);
            CPen frame(PS_SOLID, 1, GetThemeColor(THEME_MENU_HOT_FRAME));
            CDCSelect b(dc, &brush);
            CDCSelect p(dc, &frame);
            dc->Rectangle(&item);
            // The text colour was picked for the menu background; on the highlight fill it is
            // replaced by one that contrasts with it, or by a lighter grey if disabled.
            textColor = disabled ? 0xD2D2D2 : GetContrastTextColor(fill);
        } else {
            dc->FillSolidRect(&iconRect, background);
            dc->FillSolidRect(&textRect, background);
        }
    }
    textRect.left += m;
    textRect.right -= m;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    // A separator ends here, after its background is painted: a one-pixel line at mid-height, at y
    // 43 for an item from 40 to 47.
    if (kind == 1) {
        int y = (item.top + item.bottom) / 2;
        dc->FillSolidRect(textRect.left, y, textRect.right - textRect.left, 1, GetThemeColor(THEME_FRAME_LINE));
        return;
    }
    CString text;
    GetItemText(text, dis->itemID);
    DrawItemContent(dc, iconRect, textRect, text, image, selected, checked);
}

void CMetroMenu::DrawItemContent(CDC* dc, const RECT& iconRect, const RECT& textRect, const CString& text,
                                 int image, bool selected, bool checked)
{
    // "Copy\tCtrl+C" is drawn as "Copy" on the left and a grey "Ctrl+C" on the right, both within
    // the same rectangle.
    int tab = text.Find('\t');
    RECT r = textRect;
    dc->DrawText(tab < 0 ? text : text.Left(tab), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (tab >= 0) {
        COLORREF old = dc->SetTextColor(kShortcutColor);
        r = textRect;
        dc->DrawText(text.Mid(tab + 1), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        dc->SetTextColor(old);
    }
    int index = checked ? kCheckImage : image;
    if (index < 0)
        return;
    int cw = iconRect.right - iconRect.left, ch = iconRect.bottom - iconRect.top;
    if (m_bSwatches) {
        if (index >= (int)m_swatches.size())
            return;
        // Centres the swatch in the icon column. A negative offset counts as 0, so a swatch larger
        // than the column starts at its corner.
        int dx = (cw - m_nIconWidth) / 2, dy = (ch - m_nIconHeight) / 2;
        RECT s = {iconRect.left + (dx > 0 ? dx : 0), iconRect.top + (dy > 0 ? dy : 0), 0, 0};
        s.right = s.left + m_nIconWidth;
        s.bottom = s.top + m_nIconHeight;
        InflateRect(&s, -2, -2);
        COLORREF color = m_swatches[index];
        CBrush brush(color);
        // Dark colours are shifted by +40 and light ones by -40, which keeps the frame distinct
        // from the swatch.
        COLORREF frameColor = ShiftColor(color, GetColorLuminance(color) < 161 ? 40 : -40);
        CPen pen(PS_SOLID, 1, frameColor);
        CDCSelect b(dc, &brush);
        CDCSelect p(dc, &pen);
        dc->Rectangle(&s);
        return;
    }
    int x = iconRect.left + ((cw - m_nIconWidth) / 2 > 0 ? (cw - m_nIconWidth) / 2 : 0);
    int y = iconRect.top + (ch - m_nIconHeight) / 2;
    CImageList& list = selected ? m_highlightImages : m_normalImages;
    // A list that could not be built has no handle; the item then shows its text alone.
    if (list.m_hImageList)
        list.Draw(dc, index, CPoint(x, y), selected ? ILD_SELECTED : ILD_TRANSPARENT);
}

int CMyPopupMenu::AddItem(UINT stringId, int, UINT itemId)
{
    return AddItem(GetTranslatedString(stringId), itemId, 0);
}

// The three arrays grow together, so one index describes one item; that index is returned.
int CMyPopupMenu::AddItem(const CString& text, UINT itemId, UINT imageNumber)
{
    m_texts.Add(text);
    m_ids.push_back(itemId);
    m_images.push_back(imageNumber);
    return (int)m_ids.size() - 1;
}

bool CMyPopupMenu::Show(int& id, CWnd* owner, UINT trackFlags, UINT strip, int fontPoints, int x, int y)
{
    CMetroMenu menu;
    menu.m_nFontSize = fontPoints * 10;
    if (!menu.CreatePopupMenu())
        return false;
    // Swatches take precedence over any strip. With neither swatches nor a strip, the menu keeps
    // its default bitmap id.
    if (!m_swatches.empty()) {
        menu.m_nBitmapId = 0;
        menu.m_swatches = m_swatches;
        menu.m_bSwatches = TRUE;
    } else if (strip) {
        menu.m_nBitmapId = strip == 0xFFFF ? 0 : strip;
    }
    bool defaultSet = false;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        UINT itemId = m_ids[i];
        if (itemId == kSeparator) {
            menu.AppendSeparator();
            continue;
        }
        // Command ids are shifted by one so that item id 0 can be chosen.
        UINT command = itemId + 1;
        CString text = (INT_PTR)i < m_texts.GetSize() ? m_texts[i] : CString();
        UINT imageNumber = i < m_images.size() ? m_images[i] : 0;
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STRING;
        info.fType = MFT_OWNERDRAW;
        info.wID = command;
        // Image number 3 becomes index 2 and gives 0x00020300; number 0 wraps to 0xFFFF, meaning
        // no image.
        info.dwItemData = ((DWORD)((imageNumber - 1) & 0xFFFF) << 16) | 0x300;
        info.dwTypeData = const_cast<char*>(text.GetString());
        ::InsertMenuItemA(menu.m_hMenu, menu.GetMenuItemCount(), TRUE, &info);
        // On entry id names the item to show as default. Only the first match counts.
        if (!defaultSet && (int)itemId == id) {
            menu.SetDefaultItem(command);
            defaultSet = true;
        }
    }
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    // TPM_RETURNCMD hands the choice back as the return value, and TPM_NONOTIFY keeps the owner
    // from receiving it as a command as well.
    UINT flags = trackFlags | TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL | TPM_RIGHTBUTTON;
    UINT chosen = (UINT)menu.TrackPopupMenuEx(flags, x, y, owner, nullptr);
    ActiveOwnerDrawMenu = previous;
    // Zero means nothing was chosen, and id keeps its value. A returned 1 becomes item id 0.
    if (chosen == 0)
        return false;
    id = (int)(chosen - 1);
    return true;
}
