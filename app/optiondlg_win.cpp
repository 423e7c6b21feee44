/*
 * Fills the settings page's tile list from one table and answers the tiles' commands.
 * CSettingsTileList adds the keyboard: it keeps the focused tile's index, scrolls it into view and
 * posts its command on Enter or Space. COptionDlg's message map then takes one of three ways: it
 * runs a dialog directly, calls an installed handler through RunTileHandler, or posts a command to
 * the main window. A new tile therefore needs a row in kTiles and an entry in the message map.
 */
#include "app/optiondlg.h"

#include "app/appglobals.h"
#include "app/homedlg.h"
#include "app/mainframe.h"
#include "app/optionhooks.h"
#include "app/settingstiles.h"
#include "app/stammoptiondlg.h"
#include "app/uniapp.h"
#include "base/dpi.h"
#include "contacts/gruppen.h"
#include "fw/winapp.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/dialogs/unibox.h"

namespace {

// One tile: the string-table id of its text, its picture in the tile bitmap and the command it
// sends.
struct SettingsTile {
    UINT text;
    int image;
    UINT command;
};

// The page's order, whatever the language.
const SettingsTile kTiles[] = {
    {165, TILE_IMAGE_BASIC_SETTINGS, ID_BASIC_SETTINGS},
    {164, TILE_IMAGE_PRINT_OPTIONS, ID_PRINT_OPTIONS},
    {133, TILE_IMAGE_CONTACT_GROUPS, ID_CONTACT_GROUPS},
    {155, TILE_IMAGE_CUSTOMIZE_VIEW, ID_CUSTOMIZE_VIEW},
    {222, TILE_IMAGE_CUSTOMIZE_HOME, ID_CUSTOMIZE_HOME},
    {259, TILE_IMAGE_BACKUP_OR_RESTORE, ID_BACKUP_OR_RESTORE},
    {198, TILE_IMAGE_IMPORT_CONTACTS, ID_IMPORT_CONTACTS},
    {242, TILE_IMAGE_TAKE_OVER_DATA, ID_TAKE_OVER_DATA},
    {189, TILE_IMAGE_INTERNET_UPDATE, ID_INTERNET_UPDATE},
    {29051, TILE_IMAGE_LANGUAGE, ID_OPTIONS_LANGUAGE},
    {272, TILE_IMAGE_CLOUD, ID_OPTIONS_CLOUD},
    {273, TILE_IMAGE_MANUAL, ID_OPTIONS_MANUAL},
};

const UINT IDS_IMPORT_WARNING = 197;
const UINT IDS_RESTART_AFTER_TAKE_OVER = 251;
const UINT IDS_FEATURE_NOT_THERE = 25530;

// Posting instead of sending lets the calling handler return before the main window switches page
// or restarts. Without a main window the command is dropped.
void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

}  // namespace

// ---- CSettingsTileList ----

BEGIN_MESSAGE_MAP(CSettingsTileList, COptionCtrl)
    // UINT OnGetDlgCode()
    ON_WM_GETDLGCODE()
    // void OnKeyDown(UINT, UINT, UINT)
    ON_WM_KEYDOWN()
    // void OnSetFocus(CWnd*)
    ON_WM_SETFOCUS()
    // void OnKillFocus(CWnd*)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

int CSettingsTileList::GetTileCount() const
{
    // The first slot with an empty title ends the count, so tiles must fill the slots from 0
    // without a gap; the keyboard cannot reach one behind a gap.
    int count = 0;
    while (count < kOptionSlots && !m_items[count].strTitle.IsEmpty())
        ++count;
    return count;
}

void CSettingsTileList::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The base class paints first so that the focus frame lies on top of the tiles.
    COptionCtrl::DrawItem(dis);
    if (::GetFocus() != m_hWnd || m_nFocus < 0 || m_nFocus >= GetTileCount())
        return;
    // rcLink is measured in the unscrolled list, so the scroll position is taken off to get window
    // coordinates.
    RECT r = m_items[m_nFocus].rcLink;
    ::OffsetRect(&r, 0, -m_nScrollPos);
    ::InflateRect(&r, 3, 1);
    ::DrawFocusRect(dis->hDC, &r);
}

// Expects m_nFocus to be a valid tile; MoveFocus sees to that. It does not repaint the tiles,
// which MoveFocus does afterwards.
void CSettingsTileList::ScrollToFocus()
{
    RECT client;
    GetClientRect(&client);
    const RECT& link = m_items[m_nFocus].rcLink;
    int pos = m_nScrollPos;
    // The link is the tile's last line, so the top is its bottom less the tile's height. With a
    // client height of 300, position 0, link bottom 350 and height 90, the top is 260 and the
    // position becomes 350 + 4 - 300 = 54. Going back to a tile with top 20 then sets it to 20.
    const int tileTop = link.bottom - m_items[m_nFocus].nHeight;
    if (tileTop < pos)
        pos = tileTop < 0 ? 0 : tileTop;
    else if (link.bottom + 4 > pos + client.bottom)
        pos = link.bottom + 4 - client.bottom;
    // The 4 spare pixels could push the position past the end, so it is held between 0 and
    // m_nScrollMax.
    pos = pos < 0 ? 0 : pos > m_nScrollMax ? m_nScrollMax
                                           : pos;
    if (pos != m_nScrollPos) {
        m_nScrollPos = pos;
        SetScrollPos(SB_VERT, pos, TRUE);
    }
}

void CSettingsTileList::MoveFocus(int to)
{
    const int count = GetTileCount();
    if (count == 0)
        return;
    // The focus stops at both ends instead of wrapping, so callers may pass -1 or the count.
    m_nFocus = to < 0 ? 0 : to >= count ? count - 1
                                        : to;
    ScrollToFocus();
    Invalidate(FALSE);
}

void CSettingsTileList::OnKeyDown(UINT key, UINT, UINT)
{
    switch (key) {
    case VK_UP: MoveFocus(m_nFocus - 1); break;
    case VK_DOWN: MoveFocus(m_nFocus + 1); break;
    case VK_HOME: MoveFocus(0); break;
    case VK_END: MoveFocus(GetTileCount() - 1); break;
    case VK_RETURN:
    case VK_SPACE:
        // A tile with command 0 does nothing. The command goes to the root window, not to this
        // page directly.
        if (m_nFocus >= 0 && m_nFocus < GetTileCount() && m_items[m_nFocus].nCommand)
            ::PostMessageA(::GetAncestor(m_hWnd, GA_ROOT), WM_COMMAND, m_items[m_nFocus].nCommand, 0);
        break;
    // DLGC_WANTALLKEYS keeps Tab from the dialog's own handling, so the list must move the focus
    // itself; 1 means the previous control, 0 the next.
    case VK_TAB:
        if (CWnd* parent = GetParent())
            ::SendMessageA(parent->m_hWnd, WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
        break;
    default:
        Default();
        break;
    }
}

// ---- COptionDlg ----

BEGIN_MESSAGE_MAP(COptionDlg, CMainChildDlg)
    ON_COMMAND(ID_BASIC_SETTINGS, OnBasicSettingsTile)
    ON_COMMAND(ID_PRINT_OPTIONS, OnPrintOptionsTile)
    ON_COMMAND(ID_CONTACT_GROUPS, OnGroupsTile)
    ON_COMMAND(ID_CUSTOMIZE_VIEW, OnCardFieldsTile)
    ON_COMMAND(ID_CUSTOMIZE_HOME, OnHomeTile)
    ON_COMMAND(ID_BACKUP_OR_RESTORE, OnBackupOrRestoreTile)
    ON_COMMAND(ID_BACKUP, OnBackup)
    ON_COMMAND(ID_RESTORE, OnRestore)
    ON_COMMAND(ID_IMPORT_CONTACTS, OnImportTile)
    ON_COMMAND(ID_TAKE_OVER_DATA, OnTakeOverTile)
    ON_COMMAND(ID_INTERNET_UPDATE, OnUpdateTile)
    ON_COMMAND(ID_OPTIONS_LANGUAGE, OnLanguageTile)
    ON_COMMAND(ID_OPTIONS_CLOUD, OnCloudTile)
    ON_COMMAND(ID_OPTIONS_MANUAL, OnManualTile)
END_MESSAGE_MAP()

COptionDlg::COptionDlg()
    : CMainChildDlg(IDD_OPTIONS_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddPageSwitchCommands();
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}

BOOL COptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_OPTIONS_PAGE);
    if (m_Tiles.SubclassDlgItem(IDC_OPTIONS_TILES, this)) {
        m_Tiles.ModifyStyle(0, WS_VSCROLL | WS_TABSTOP);
        m_Tiles.m_clrBack = 0xFFFFFF;
        m_Tiles.m_nImageBitmap = IDB_OPTIONS_TILES;
        m_Tiles.m_nTitleSize = ReduceFontSizeForDpi(130, 110);
        m_Tiles.m_nTextSize = ReduceFontSizeForDpi(110, 100);
        m_Tiles.m_clrTitle = 0x141414;
        m_Tiles.m_bUIFonts = TRUE;
        m_Tiles.m_bCompact = TRUE;
        m_Tiles.m_bSingleColumn = TRUE;
        FillTiles();
        m_Tiles.SetFocus();
    }
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it choose the
    // first control instead.
    return FALSE;
}

void COptionDlg::FillTiles()
{
    // Emptying the list first lets it be filled again without doubling the tiles.
    m_Tiles.RemoveAll();
    for (const SettingsTile& tile : kTiles)
        m_Tiles.AddItemById(tile.text, tile.image, tile.command);
}

int COptionDlg::RunTileHandler(UINT command)
{
    if (OptionTileHandler handler = GetOptionTileHandler(command))
        return handler(this);
    // The -1 after the notice matches none of the results the callers act on, so a missing feature
    // has no further effect.
    UniMessageBoxId(IDS_FEATURE_NOT_THERE, MB_OK | MB_ICONINFORMATION);
    return -1;
}

void COptionDlg::OnBasicSettingsTile()
{
    RunBasicSettings(this);
}

void COptionDlg::OnPrintOptionsTile()
{
    RunTileHandler(ID_PRINT_OPTIONS);
}

void COptionDlg::OnGroupsTile()
{
    CKundengruppen::GetInstance().EditGroups(this);
}

void COptionDlg::OnCardFieldsTile()
{
    CStammDaten settings;
    CCtrlFields fields;
    settings.GetCtrlFields(fields);
    // The fields are written back just when the edit is confirmed.
    if (fields.Edit(this))
        settings.SetCtrlFields(fields);
}

void COptionDlg::OnHomeTile()
{
    BOOL tilesChanged = FALSE, homeChanged = FALSE;
    // Changed tiles alone post nothing; the main window hears of it when homeChanged comes back
    // set.
    if (RunHomeOptions(this, tilesChanged, homeChanged) && homeChanged)
        PostToMainWindow(ID_VIEW_OPTIONEN);
}

void COptionDlg::OnBackupOrRestoreTile()
{
    // This handler's result is itself a command id. Posting it to the page starts OnBackup or
    // OnRestore after this handler has returned; any other result ends here.
    const int next = RunTileHandler(ID_BACKUP_OR_RESTORE);
    if (next == (int)ID_BACKUP || next == (int)ID_RESTORE)
        PostMessage(WM_COMMAND, (WPARAM)next);
}

void COptionDlg::OnBackup()
{
    RunTileHandler(ID_BACKUP);
}

void COptionDlg::OnRestore()
{
    // A result above 0 asks for a restart; 0 and the -1 of a missing handler leave the program
    // running.
    if (RunTileHandler(ID_RESTORE) > 0)
        PostToMainWindow(ID_RESTART_PROGRAM);
}

void COptionDlg::OnImportTile()
{
    // Without a handler the user gets the notice at once, not a warning to confirm for an import
    // that cannot run.
    if (!GetOptionTileHandler(ID_IMPORT_CONTACTS)) {
        RunTileHandler(ID_IMPORT_CONTACTS);
        return;
    }
    // MB_DEFBUTTON2 puts the default on Cancel, so a hasty Enter does not start the import.
    if (UniMessageBoxId(IDS_IMPORT_WARNING, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    RunTileHandler(ID_IMPORT_CONTACTS);
}

void COptionDlg::OnTakeOverTile()
{
    if (RunTileHandler(ID_TAKE_OVER_DATA) <= 0)
        return;
    // The box is modal, so the restart is posted after the user has closed it.
    UniMessageBoxId(IDS_RESTART_AFTER_TAKE_OVER, MB_OK | MB_ICONINFORMATION);
    PostToMainWindow(ID_RESTART_PROGRAM);
}

void COptionDlg::OnUpdateTile()
{
    RunTileHandler(ID_INTERNET_UPDATE);
}

void COptionDlg::OnLanguageTile()
{
    PostToMainWindow(ID_CHOOSE_LANGUAGE);
}

void COptionDlg::OnCloudTile()
{
    PostToMainWindow(ID_VIEW_CLOUD);
}

void COptionDlg::OnManualTile()
{
    PostToMainWindow(ID_VIEW_HANDBUCH);
}
