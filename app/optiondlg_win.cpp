#include "app/optiondlg.h"

#include "app/appglobals.h"
#include "app/backuphooks.h"
#include "app/mainframe.h"
#include "app/stammoptiondlg.h"
#include "base/dpi.h"
#include "fw/winapp.h"
#include "ui/cmdbar/metrobar_logic.h"

namespace {

const UINT IDS_TILE_BASIC_SETTINGS = 165;
const UINT IDS_TILE_LANGUAGE = 29051;
const UINT IDS_TILE_CLOUD = 272;
const UINT IDS_TILE_MANUAL = 273;

void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

} // namespace

BEGIN_MESSAGE_MAP(COptionDlg, CMainChildDlg)
    ON_COMMAND(ID_BASIC_SETTINGS, OnBasicSettingsTile)
    ON_COMMAND(ID_OPTIONS_LANGUAGE, OnLanguageTile)
    ON_COMMAND(ID_OPTIONS_CLOUD, OnCloudTile)
    ON_COMMAND(ID_OPTIONS_MANUAL, OnManualTile)
    ON_COMMAND(ID_BACKUP_OR_RESTORE, OnBackupTile)
    ON_COMMAND(ID_BACKUP, OnBackupNow)
    ON_COMMAND(ID_RESTORE, OnRestore)
    ON_COMMAND(ID_TAKE_OVER_DATA, OnTakeOverTile)
END_MESSAGE_MAP()

COptionDlg::COptionDlg()
    : CMainChildDlg(IDD_OPTIONS_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddPageSwitchCommands();
    AddCommand(ID_BASIC_SETTINGS, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}

BOOL COptionDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_OPTIONS_PAGE);
    if (m_Tiles.SubclassDlgItem(IDC_OPTIONS_TILES, this)) {
        m_Tiles.ModifyStyle(0, WS_VSCROLL);
        m_Tiles.m_clrBack = 0xFFFFFF;
        m_Tiles.m_nImageBitmap = IDB_OPTIONS_TILES;
        m_Tiles.m_nTitleSize = ReduceFontSizeForDpi(130, 110);
        m_Tiles.m_nTextSize = ReduceFontSizeForDpi(110, 100);
        m_Tiles.m_clrTitle = 0x141414;
        m_Tiles.m_bUIFonts = TRUE;
        m_Tiles.m_bCompact = TRUE;
        m_Tiles.m_bSingleColumn = TRUE;
        FillTiles();
    }
    return TRUE;
}

// The tiles keep the page's order; those of the option dialogs and data
// tools join them as those are built.
void COptionDlg::FillTiles()
{
    m_Tiles.RemoveAll();
    m_Tiles.AddItemById(IDS_TILE_BASIC_SETTINGS, 4, ID_BASIC_SETTINGS);
    m_Tiles.AddItemById(IDS_TILE_LANGUAGE, 15, ID_OPTIONS_LANGUAGE);
    m_Tiles.AddItemById(IDS_TILE_CLOUD, 0, ID_OPTIONS_CLOUD);
    m_Tiles.AddItemById(IDS_TILE_MANUAL, 17, ID_OPTIONS_MANUAL);
}

void COptionDlg::OnBasicSettingsTile()
{
    RunBasicSettings(this);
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

void COptionDlg::OnBackupTile()
{
    RunBackupDialog(this);
}

void COptionDlg::OnBackupNow()
{
    RunBackupNow(this);
}

void COptionDlg::OnRestore()
{
    RunRestoreDialog(this);
}

void COptionDlg::OnTakeOverTile()
{
    RunTakeOverDialog(this);
}
