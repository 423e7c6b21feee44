/*
 * Hosts one page at a time and measures and draws owner-drawn menus. SetPage is the centre: it
 * creates the new page, destroys the old one, loads the page's menu, fills the command bar and
 * sizes the page. MakeOwnerDrawMenu packs what drawing needs into each item's data, and
 * MeasureMenuItem and DrawMenuItem unpack it, so the three must agree on the bit layout. Menu
 * messages go to ActiveOwnerDrawMenu when one is set and to the host's own drawing otherwise.
 */
#include "app/mainchildframe.h"

#include "app/mainframe.h"
#include "base/basetexts.h"
#include "base/language.h"
#include "fw/frame.h"
#include "fw/modal.h"
#include "fw/winapp.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"

CString g_strHostClassName;

namespace {

// Pixels of this colour become transparent when a bitmap is added to the image lists.
const COLORREF kMenuMask = RGB(128, 0, 128);
// Shared by the code that sets menu texts and the code that reads them: translations are cut to
// this length, so they fit the buffers here.
const int kMenuTextMax = 200;

// The kit palette slot, or the system menu colour when the slot is unset.
COLORREF MenuSlot(int slot, bool systemWhenGrey = false)
{
    COLORREF c = GetThemeColor(slot);
    // A palette value of 0 counts as unset, so pure black cannot serve as a menu colour here. With
    // systemWhenGrey the grey 200, 200, 200 gives way to the system colour too.
    if (c == 0 || (systemWhenGrey && c == 0xC8C8C8))
        return ::GetSysColor(COLOR_MENU);
    return c;
}

CString MenuItemText(HMENU menu, UINT id)
{
    char buffer[kMenuTextMax + 1] = "";
    ::GetMenuStringA(menu, id, buffer, sizeof(buffer), MF_BYCOMMAND);
    return buffer;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainChildFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CMainChildFrame::~CMainChildFrame()
{
    delete m_pPage;
    m_pPage = nullptr;
}

BOOL CMainChildFrame::Create(CNewFrame* frame)
{
    m_pFrame = frame;
    if (g_strHostClassName.IsEmpty()) {
        LPCSTR name = FwRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
        if (!name)
            return FALSE;
        g_strHostClassName = name;
    }
    RECT r = {0, 0, 100, 100};
    if (!CreateEx(0, g_strHostClassName, "Titel", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPCHILDREN, r, frame,
                  AFX_IDW_PANE_FIRST))
        return FALSE;
    // Set only after the window exists: when Create fails, the caller deletes the host, and a host
    // that also deleted itself would be freed twice.
    m_bAutoDelete = true;
    ModifyStyle(WS_BORDER, 0);
    // SWP_FRAMECHANGED makes Windows work out the frame again, which covers the border removed
    // just before as well.
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return TRUE;
}

// The menu pictures are loaded when a menu item is first drawn, not on the
// way to the first page.
void CMainChildFrame::LoadMenuImages()
{
    if (m_bMenuImagesLoaded)
        return;
    // Set before the loading, so a bitmap that cannot be loaded is tried once and not again for
    // each item drawn.
    m_bMenuImagesLoaded = TRUE;
    CBitmap icons;
    if (m_MenuImages.Create(16, 16, ILC_COLOR24 | ILC_MASK, 96, 32) && icons.LoadBitmap(GetThemeBitmap(THEME_BMP_COMMANDS_16)))
        m_MenuImages.Add(&icons, kMenuMask);
    CBitmap checks;
    if (checks.LoadBitmap(GetThemeBitmap(THEME_BMP_FRAME_PICTURE))) {
        BITMAP bm = {};
        ::GetObjectA(checks.GetSafeHandle(), sizeof(bm), &bm);
        // A picture of 4 or 8 bits per pixel gets a 4-bit list, one of 24 or 32 bits a 24-bit
        // list.
        UINT depth = bm.bmBitsPixel < 24 ? ILC_COLOR4 : ILC_COLOR24;
        if (m_CheckImages.Create(16, 16, depth | ILC_MASK, 2, 2))
            m_CheckImages.Add(&checks, kMenuMask);
    }
}

void CMainChildFrame::SizePage()
{
    // Size messages also arrive while the host has no page yet, for example during its own
    // creation.
    if (!m_pPage || !m_pPage->m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    m_pPage->SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CMainChildFrame::FillCommandBar(CMainChildDlg* page)
{
    if (!m_pFrame || GetThemeStyle(THEME_STYLE_LOOK) <= 0)
        return;
    CMetroBar& bar = m_pFrame->m_CommandBar;
    if (!bar.m_hWnd)
        return;
    // The bar's own style: the frame may not be shown yet.
    bool wasHidden = !bar.IsVisible();
    if (page->m_Commands.GetSize() == 0) {
        m_pFrame->ShowControlBar(&bar, FALSE, FALSE);
        return;
    }
    bar.m_mainBar.SetItems(page->m_Commands, page->m_Styles, page->m_Labels);
    // The command and menu arrays run in parallel, and a menu id of 0 means no drop-down. This
    // follows SetItems because the menus are attached to the items set there.
    for (INT_PTR i = 0; i < page->m_DropDownCommands.GetSize(); ++i)
        if (page->m_DropDownMenus[i] != 0)
            bar.m_mainBar.SetItemMenu(page->m_DropDownCommands[i], page->m_DropDownMenus[i]);
    if (wasHidden)
        bar.ShowWindow(SW_SHOWNA);
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // Only a bar that was hidden changes the room left for the host; refilling a visible bar needs
    // no new layout.
    if (wasHidden)
        m_pFrame->RecalcLayout();
}

// On TRUE the host owns page; on FALSE the caller still owns it and the old page stays in place. A
// null page is accepted even during a modal loop, because that path serves the teardown of the
// frame.
BOOL CMainChildFrame::SetPage(CMainChildDlg* page, LPCSTR title)
{
    if (!page) {
        if (m_pPage) {
            if (m_pPage->m_hWnd)
                m_pPage->DestroyWindow();
            delete m_pPage;
            m_pPage = nullptr;
        }
        return TRUE;
    }
    // The current page may be below a modal loop that one of its handlers
    // runs; destroying it now would leave that handler on a freed page.
    if (m_pPage && FwModalDepth() > 0)
        return FALSE;
    // The old page is told before the new one is created, so it also hears this when Create fails
    // and it stays.
    if (m_pPage)
        m_pPage->OnLeavePage();
    if (!page->Create(page->m_nTemplateId, this))
        return FALSE;
    if (m_pPage) {
        if (m_pPage->m_hWnd)
            m_pPage->DestroyWindow();
        delete m_pPage;
    }
    m_pPage = page;

    // The old menu must go before LoadMenu puts a new handle into the same object. For a page
    // without a menu the object stays empty.
    m_PageMenu.DestroyMenu();
    if (page->m_nMenuId != PAGE_NO_MENU && page->m_nMenuId != 0 && m_PageMenu.LoadMenu(page->m_nMenuId)) {
        // The items are converted before the page gets the menu, so an item added in OnPageMenu is
        // not owner-drawn by this call.
        MakeOwnerDrawMenu(&m_PageMenu, TRUE);
        page->OnPageMenu(&m_PageMenu);
    }
    FillCommandBar(page);
    SizePage();
    page->UpdateWindow();
    SetWindowText(title ? title : "");
    return TRUE;
}

void CMainChildFrame::UpdateIdle()
{
    if (m_pPage && m_pPage->m_hWnd)
        m_pPage->UpdatePageControls();
}

// Marks the items as owner-drawn and goes down into submenus with topLevel FALSE. The item data
// holds the picture number in the high 16 bits (0xFFFF for none), the kind in bits 8 to 15 (0
// command, 1 separator, 2 submenu) and the top-level flag in the low byte. A top-level command
// with picture 5 gives 0x00050001, a separator in a submenu 0xFFFF0100.
int CMainChildFrame::MakeOwnerDrawMenu(CMenu* menu, BOOL topLevel)
{
    if (!menu || !menu->m_hMenu)
        return 1;
    bool translate = GetLanguageIndex() != 0 && CLanguageTable::GetInstance().m_bLoaded;
    int count = menu->GetMenuItemCount();
    for (int pos = 0; pos < count; ++pos) {
        UINT id = menu->GetMenuItemID(pos);
        // GetMenuItemID returns -1 for an item that opens a submenu and 0 for a separator.
        int kind = id == (UINT)-1 ? 2 : (id == 0 ? 1 : 0);
        int image = kind == 0 ? GetCommandImage(id) : -1;
        DWORD data = ((DWORD)(image < 0 ? 0xFFFF : image) << 16) | ((DWORD)kind << 8) | (topLevel ? 1 : 0);
        char buffer[kMenuTextMax + 1] = "";
        MENUITEMINFOA read = {sizeof(read)};
        read.fMask = MIIM_FTYPE | MIIM_STRING;
        read.dwTypeData = buffer;
        read.cch = kMenuTextMax;
        ::GetMenuItemInfoA(menu->m_hMenu, pos, TRUE, &read);
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // The type read before is kept, so a separator stays a separator when the owner-draw flag
        // is added.
        info.fType = read.fType | MFT_OWNERDRAW;
        info.dwItemData = data;
        // Declared outside the branch because dwTypeData points into its buffer until
        // SetMenuItemInfoA has run.
        CString text;
        if (translate && kind != 1) {
            text = CLanguageTable::GetInstance().Lookup(CString(buffer), GetLanguageIndex());
            if (text.GetLength() > kMenuTextMax)
                text = text.Left(kMenuTextMax);
            info.fMask |= MIIM_STRING;
            info.dwTypeData = const_cast<char*>(text.GetString());
        }
        ::SetMenuItemInfoA(menu->m_hMenu, pos, TRUE, &info);
        if (kind == 2)
            MakeOwnerDrawMenu(menu->GetSubMenu(pos), FALSE);
    }
    return 1;
}

void CMainChildFrame::MeasureMenuItem(LPMEASUREITEMSTRUCT mis)
{
    DWORD data = (DWORD)mis->itemData;
    int kind = (data >> 8) & 0xFF;
    bool top = (data & 0xFF) != 0;
    if (kind == 1) {
        mis->itemWidth = 0;
        mis->itemHeight = 10;
        return;
    }
    // A measure request carries no menu handle, unlike a draw request, so the text is looked up in
    // the menu being shown or else in the page's menu.
    HMENU source = m_pCurrentMenu ? m_pCurrentMenu->m_hMenu : m_PageMenu.m_hMenu;
    CString text = source ? MenuItemText(source, mis->itemID) : CString();
    // The ampersand only marks the access key and must not widen the item.
    text.Replace("&", "");
    SIZE s = {0, 0}, blank = {0, 0};
    {
        CClientDC dc(this);
        CDCSelect font(dc, ::GetStockObject(SYSTEM_FONT));
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &s);
        ::GetTextExtentPoint32A(dc, " ", 1, &blank);
    }
    // Drop-down items get 40 pixels more for the picture column and the margins. A text 100 wide
    // with a blank of 4 gives 136 in a drop-down and 96 in the bar.
    int width = s.cx + (top ? 0 : 40) - blank.cx;
    mis->itemWidth = (UINT)(width > 0 ? width : 0);
    int height = ::GetSystemMetrics(SM_CYMENU);
    // At least 20 pixels, which leaves 2 above and 2 below a 16-pixel picture.
    mis->itemHeight = (UINT)(height > 20 ? height : 20);
}

void CMainChildFrame::DrawMenuItem(LPDRAWITEMSTRUCT dis)
{
    DWORD data = (DWORD)dis->itemData;
    int kind = (data >> 8) & 0xFF;
    bool top = (data & 0xFF) != 0;
    // The data is unsigned, so a missing picture comes out as 65535 and not as -1; the test
    // further down compares with 0xFFFF for that reason.
    int image = (int)(data >> 16);
    // For menu items Windows passes the menu handle in hwndItem.
    HMENU menu = (HMENU)dis->hwndItem;
    UINT state = ::GetMenuState(menu, dis->itemID, MF_BYCOMMAND);
    bool checked = (state & MF_CHECKED) != 0;
    bool greyed = (state & MF_GRAYED) != 0;
    HDC dc = dis->hDC;
    RECT r = dis->rcItem;
    RECT column = {r.left, r.top, r.left + 24, r.bottom};
    if (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        if (dis->itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
            CPen pen(PS_SOLID, 1, GetThemeColor(THEME_MENU_HOT_FRAME));
            CBrush brush(GetThemeColor(THEME_MENU_HOT_FILL));
            // Declared after the pen and brush, so these two are destroyed before the objects they
            // were given.
            CDCSelect framePen(dc, pen), fill(dc, brush);
            ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
        } else if (top) {
            CDC::FromHandle(dc)->FillSolidRect(&r, MenuSlot(THEME_MENU_BAR_BACK));
        } else {
            CDC::FromHandle(dc)->FillSolidRect(&column, MenuSlot(THEME_MENU_COLUMN, true));
            RECT rest = {column.right, r.top, r.right, r.bottom};
            CDC::FromHandle(dc)->FillSolidRect(&rest, GetThemeColor(THEME_MENU_BACK));
        }
    }
    RECT text = {column.right + 8, r.top, r.right - 8, r.bottom};
    if (kind == 1) {
        CPen pen(PS_SOLID, 1, GetThemeColor(THEME_MENU_SEPARATOR));
        CDCSelect line(dc, pen);
        // A separator from 0 to 10 gets its line at 4.
        int y = (r.top + r.bottom) / 2 - 1;
        ::MoveToEx(dc, text.left, y, nullptr);
        ::LineTo(dc, text.right, y);
        return;
    }
    CString caption = MenuItemText(menu, dis->itemID);
    ::SetTextColor(dc, GetThemeColor(greyed ? THEME_MENU_GRAYED_TEXT : THEME_MENU_TEXT));
    ::SetBkMode(dc, TRANSPARENT);
    // The part after a tab is the shortcut: "Open\tCtrl+O" puts "Ctrl+O" at the right edge and
    // leaves "Open" as the caption at the left.
    int tab = caption.Find('\t');
    if (tab >= 0) {
        CString key = caption.Mid(tab + 1);
        ::DrawTextA(dc, key, key.GetLength(), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        caption = caption.Left(tab);
    }
    // The bar has no picture column, so its captions start 8 pixels in; drop-down captions start
    // at 24 + 8 = 32.
    RECT where = top ? RECT{r.left + 8, r.top, r.right, r.bottom} : text;
    ::DrawTextA(dc, caption, caption.GetLength(), &where, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!top) {
        LoadMenuImages();
        int y = r.top + (r.bottom - r.top - 16) / 2;
        // The check mark takes the place of the command picture; if its list could not be loaded,
        // a checked item shows its command picture.
        if (checked && m_CheckImages.GetSafeHandle())
            ImageList_Draw(m_CheckImages, 0, dc, r.left + 4, y, ILD_TRANSPARENT);
        else if (image != 0xFFFF && m_MenuImages.GetSafeHandle())
            ImageList_Draw(m_MenuImages, image, dc, r.left + 4, y, ILD_TRANSPARENT);
    }
}

BOOL CMainChildFrame::OnDropDown(UINT command)
{
    if (!m_pFrame || GetThemeStyle(THEME_STYLE_LOOK) <= 0)
        return FALSE;
    m_pFrame->m_CommandBar.m_mainBar.ShowItemMenu(command, this);
    return TRUE;
}

BOOL CMainChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo)
{
    if (m_pPage && m_pPage->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Ids from 0x8000 to 0xEFFF are offered to the application before the window's own handlers:
    // 0x8001 goes there, 0x0400 and 0xF001 do not. Other notification codes skip this step as
    // well.
    if ((nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI) && (nID & 0x8000) && nID < 0xF000) {
        CWinApp* app = AfxGetApp();
        if (app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainChildFrame::OnSize(UINT, int, int)
{
    Default();
    SizePage();
}

void CMainChildFrame::OnSetFocus(CWnd* old)
{
    // Focus is passed on to the page unless it comes from the page itself; handing it straight
    // back would keep the focus from ever leaving the page for the host.
    if (m_pPage && m_pPage->m_hWnd && (!old || old->m_hWnd != m_pPage->m_hWnd)) {
        m_pPage->SetFocus();
        return;
    }
    Default();
}

void CMainChildFrame::OnDestroy()
{
    Default();
    m_MenuImages.DeleteImageList();
    m_CheckImages.DeleteImageList();
    // Reset together with the lists, so that LoadMenuImages does not take the emptied lists for
    // loaded ones.
    m_bMenuImagesLoaded = FALSE;
}

BOOL CMainChildFrame::OnEraseBkgnd(CDC*)
{
    // TRUE tells Windows the background is done; the page covers the client area, and erasing
    // below it would only flicker.
    return TRUE;
}

void CMainChildFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    if (dis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu) {
            ActiveOwnerDrawMenu->DrawItem(dis);
            return;
        }
        DrawMenuItem(dis);
        return;
    }
    CWnd::OnDrawItem(id, dis);
}

void CMainChildFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        // The same choice as in OnDrawItem, so a menu is drawn by the code that measured it.
        if (ActiveOwnerDrawMenu) {
            ActiveOwnerDrawMenu->MeasureItem(mis);
            return;
        }
        MeasureMenuItem(mis);
        return;
    }
    CWnd::OnMeasureItem(id, mis);
}
