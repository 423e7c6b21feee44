/*
 * Builds the classic toolbar and runs its drop-down menus. CreateBar makes the window, then the
 * image list, then the buttons with their captions, and last the common button size; each step
 * uses what the one before has set up. SetDropDownMenu afterwards records command and menu pairs
 * that ShowDropDownMenu looks up when an arrow is clicked. That menu is drawn by CMetroMenu, which
 * is registered in ActiveOwnerDrawMenu while it is open, with the toolbar's tooltips set aside.
 */
#include "ui/cmdbar/mytoolbar.h"

#include <algorithm>
#include <vector>

#include "base/basetexts.h"
#include "base/language.h"
#include "fw/msgbox.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/cmdbar/mytoolbar_logic.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

#include <commctrl.h>

namespace {

const COLORREF kPageMask = 0xFF00FF;
const int kCell = 24;
const int kPageImageWidth = 22;
const int kPageImageHeight = 20;

// Returns 0 when the display mode cannot be read, which GetToolbarMaxButtonWidth answers with its
// minimum of 50.
int ScreenWidth()
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    if (!::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return 0;
    return static_cast<int>(mode.dmPelsWidth);
}

}  // namespace

BEGIN_MESSAGE_MAP(CMyToolbar, CToolBar)
    // void OnDestroy()
    ON_WM_DESTROY()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CMyToolbar::OnEraseBkgnd(CDC* dc)
{
    RECT client = {};
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // Tells Windows that the background is done, so no default erasing follows.
    return TRUE;
}

BOOL CMyToolbar::BuildPageImages(UINT bitmap, int buttons)
{
    CBitmap picture;
    if (!picture.LoadBitmap(bitmap))
        return FALSE;
    if (!m_images.Create(kPageImageWidth, kPageImageHeight, ILC_COLOR24 | ILC_MASK, buttons, 1))
        return FALSE;
    m_images.Add(&picture, kPageMask);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(kPageImageWidth, kPageImageHeight));
    return TRUE;
}

// Collects the needed images from the command strip into a row of 24-pixel cells, one for each
// button, and makes the image list from that row.
BOOL CMyToolbar::BuildStripImages(const CDWordArray& commands, int buttons)
{
    const bool textBeside = GetThemeStyle(THEME_STYLE_TOOLBAR_TEXT) != 0;
    const UINT stripId = GetThemeBitmap(textBeside ? THEME_BMP_COMMANDS_18 : THEME_BMP_COMMANDS_24);
    CBitmapDC cells(nullptr, buttons * kCell, kCell);
    if (!cells.GetSafeHdc())
        return FALSE;
    // Whatever no image covers stays in the mask colour and becomes transparent: the margin round
    // small images, or the whole row if the strip fails to load.
    cells.FillSolidRect(0, 0, buttons * kCell, kCell, kKitMaskColor);
    CNewBitmapX strip;
    if (stripId && strip.LoadBitmap(stripId)) {
        const int s = GetToolbarStripImageSize(strip.GetSize().cy);
        const int offset = GetToolbarImageOffset(s);
        CDC source;
        source.CreateCompatibleDC(&cells);
        HGDIOBJ old = source.SelectObject(strip.GetSafeHandle());
        int n = 0;
        for (INT_PTR i = 0; i < commands.GetSize(); ++i) {
            // Separators take no cell, so the cells stay in step with the buttons alone.
            if (commands[i] == 0)
                continue;
            // A command without an image falls back to image 0, as a negative index would read
            // left of the strip.
            const int image = std::max(0, GetCommandImage(commands[i]));
            // With 18-pixel images the offset is 3, so image 5 for the third button is copied from
            // x 90 to x 51.
            cells.BitBlt(kCell * n + offset, offset, s, s, &source, image * s, 0, SRCCOPY);
            ++n;
        }
        // The strip has to leave the DC before either of them is destroyed.
        source.SelectObject(old);
    }
    // The row is still selected into its DC, and a bitmap can be in only one DC at a time. The
    // image list therefore gets a copy, made before the DC is closed.
    HBITMAP copy = static_cast<HBITMAP>(::CopyImage(cells.GetBitmap().GetSafeHandle(), IMAGE_BITMAP, 0, 0, 0));
    cells.Close();
    CBitmap picture;
    if (!copy || !picture.Attach(copy))
        return FALSE;
    if (!m_images.Create(kCell, kCell, ILC_COLOR24 | ILC_MASK, buttons, 1))
        return FALSE;
    m_images.Add(&picture, kKitMaskColor);
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(kCell, kCell));
    return TRUE;
}

BOOL CMyToolbar::CreateBar(CWnd* parent, const CDWordArray& commands, UINT bitmap)
{
    const bool textBeside = GetThemeStyle(THEME_STYLE_TOOLBAR_TEXT) != 0;
    DWORD ctrlStyle = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
    if (textBeside || GetThemeStyle(THEME_STYLE_LOOK) > 0)
        ctrlStyle |= TBSTYLE_LIST;
    if (!CreateEx(parent, ctrlStyle, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR))
        return FALSE;

    int buttons = 0, separators = 0;
    for (INT_PTR i = 0; i < commands.GetSize(); ++i)
        (commands[i] ? buttons : separators)++;
    // An empty list or one of separators only still counts as one button, so the image row and
    // list never have zero size.
    buttons = std::max(1, buttons);
    const int maxWidth = GetToolbarMaxButtonWidth(ScreenWidth(), buttons, separators);
    SendMessage(TB_SETBUTTONWIDTH, 0, textBeside ? MAKELONG(60, 180) : MAKELONG(50, maxWidth));

    // Missing images are not fatal: the bar is still created, with captions only. The image size
    // has to reach the control before the buttons are added.
    if (bitmap ? BuildPageImages(bitmap, buttons) : BuildStripImages(commands, buttons))
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images.GetSafeHandle()));
    ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);

    std::vector<UINT> ids(static_cast<size_t>(commands.GetSize()));
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = commands[static_cast<INT_PTR>(i)];
    SetButtons(ids.data(), static_cast<int>(ids.size()));
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        // The index i counts separators too, as the control does, but they get no style or
        // caption.
        if (!ids[static_cast<size_t>(i)])
            continue;
        if (textBeside)
            SetButtonStyle(i, BTNS_AUTOSIZE);
        SetButtonText(i, GetToolbarCaption(GetTranslatedString(ids[static_cast<size_t>(i)])));
    }
    RECT first = {};
    // Measured only now, because the captions affect a button's size. The size of the first item
    // is then set for the whole bar.
    if (GetCount() > 0 && GetItemRect(0, &first))
        SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(first.right - first.left, first.bottom - first.top));
    SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    return TRUE;
}

// The pair is recorded even if the command has no button; ShowDropDownMenu checks for that. Both
// vectors must grow together, since a position in one is used in the other. If a command is
// registered twice, the first menu is used.
void CMyToolbar::SetDropDownMenu(UINT command, UINT menu)
{
    const int index = CommandToIndex(command);
    if (index >= 0)
        SetButtonStyle(index, GetButtonStyle(index) | BTNS_DROPDOWN);
    m_dropDownCommands.push_back(command);
    m_dropDownMenus.push_back(menu);
}

HMENU CMyToolbar::LoadDropDownMenu(UINT menu)
{
    CMenu loaded;
    if (!loaded.LoadMenu(menu))
        return nullptr;
    // Detach hands the menu to the caller; otherwise the local object would destroy it on return.
    return loaded.Detach();
}

namespace {

// The toolbar's tooltip has no tools while a drop-down menu is open: a tip
// that was due would otherwise show over the menu (a popped or deactivated
// tooltip still shows a due tip under Wine). The tools come back afterwards.
class ToolTipsAsideForMenu {
public:
    explicit ToolTipsAsideForMenu(HWND toolbar) : m_tip((HWND)::SendMessageA(toolbar, TB_GETTOOLTIPS, 0, 0))
    {
        if (!m_tip)
            return;
        ::SendMessageA(m_tip, TTM_POP, 0, 0);
        const int count = (int)::SendMessageA(m_tip, TTM_GETTOOLCOUNT, 0, 0);
        // Goes from the last tool to the first, because deleting one moves those after it down.
        for (int i = count - 1; i >= 0; --i) {
            Tool tool;
            tool.info.cbSize = sizeof(tool.info);
            tool.info.lpszText = tool.text;
            if (!::SendMessageA(m_tip, TTM_ENUMTOOLSA, (WPARAM)i, (LPARAM)&tool.info))
                continue;
            m_tools.push_back(tool);
            ::SendMessageA(m_tip, TTM_DELTOOLA, 0, (LPARAM)&m_tools.back().info);
        }
    }
    ~ToolTipsAsideForMenu()
    {
        // The menu runs its own message loop, during which the tooltip window may have been
        // destroyed.
        if (!m_tip || !::IsWindow(m_tip))
            return;
        // The tools were stored last to first, so walking backwards restores their original order.
        for (auto it = m_tools.rbegin(); it != m_tools.rend(); ++it) {
            TTTOOLINFOA info = it->info;
            // The saved pointer refers to the constructor's local buffer, which is gone, so it is
            // aimed at the stored copy. The callback value is no real pointer and has to stay as
            // it is.
            if (info.lpszText != LPSTR_TEXTCALLBACKA)
                info.lpszText = it->text;
            ::SendMessageA(m_tip, TTM_ADDTOOLA, 0, (LPARAM)&info);
        }
    }
    ToolTipsAsideForMenu(const ToolTipsAsideForMenu&) = delete;
    ToolTipsAsideForMenu& operator=(const ToolTipsAsideForMenu&) = delete;

private:
    struct Tool {
        TTTOOLINFOA info = {};
        char text[80] = "";
    };
    HWND m_tip;
    std::vector<Tool> m_tools;
};

}  // namespace

// Returns TRUE once the menu has been shown, whether or not something was chosen. The choice
// itself goes to the target window as a command message.
BOOL CMyToolbar::ShowDropDownMenu(UINT command, CWnd* owner)
{
    auto found = std::find(m_dropDownCommands.begin(), m_dropDownCommands.end(), command);
    const int index = CommandToIndex(command);
    if (found == m_dropDownCommands.end() || index < 0)
        return FALSE;
    // A drop-down registered without a menu is a developer's slip: it says so.
    const UINT menuId = m_dropDownMenus[static_cast<size_t>(found - m_dropDownCommands.begin())];
    if (menuId == 0) {
        AfxMessageBox("no menu id (mytoolbar)", MB_OK);
        return FALSE;
    }
    RECT button = {};
    GetItemRect(index, &button);
    ClientToScreen(&button);
    CMetroMenu menu;
    if (!menu.Attach(LoadDropDownMenu(menuId)))
        return FALSE;
    // The loaded resource is only a container; its first sub-menu is what appears, and it still
    // belongs to menu.
    HMENU popup = ::GetSubMenu(menu.m_hMenu, 0);
    if (!popup)
        return FALSE;
    HWND target = owner && owner->m_hWnd ? owner->m_hWnd : ::GetParent(m_hWnd);
    SendMessage(TB_PRESSBUTTON, command, MAKELONG(TRUE, 0));
    CMetroMenu shown;
    // Borrows the popup so that measuring and drawing look up texts in the menu that is on screen.
    shown.Attach(popup);
    shown.MakeOwnerDraw(&shown, 1);
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &shown;
    {
        // The inner block limits the tooltips' absence to the time the menu is open.
        ToolTipsAsideForMenu aside(m_hWnd);
        ::TrackPopupMenu(popup, TPM_LEFTALIGN, button.left, button.bottom, 0, target, nullptr);
    }
    ActiveOwnerDrawMenu = previous;
    // Must come before shown is destroyed: its destructor would destroy the popup, which menu then
    // destroys again with its parent.
    shown.Detach();
    SendMessage(TB_PRESSBUTTON, command, MAKELONG(FALSE, 0));
    return TRUE;
}

BOOL CMyToolbar::GetToolTipText(UINT command, CString& text)
{
    // In a language other than 0, there is no tip until the language table is loaded, rather than
    // an untranslated one.
    if (!CLanguageTable::GetInstance().m_bLoaded && GetLanguageIndex() != 0)
        return FALSE;
    const CString string = GetTranslatedString(command);
    if (string.IsEmpty())
        return FALSE;
    m_strTip = GetToolbarTip(string);
    text = m_strTip;
    return TRUE;
}

void CMyToolbar::OnDestroy()
{
    CToolBar::OnDestroy();
    // The toolbar control does not own the image list set with TB_SETIMAGELIST, so it is freed
    // here, after the base class has finished.
    m_images.DeleteImageList();
}
