#include "app/emptypage.h"

#include "app/appglobals.h"
#include "app/mainframe.h"
#include "app/stammoptiondlg.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"

BEGIN_MESSAGE_MAP(CEmptyPage, CMainChildDlg)
    ON_COMMAND(ID_BASIC_SETTINGS, OnBasicSettings)
    ON_UPDATE_COMMAND_UI(ID_BASIC_SETTINGS, OnUpdateBasicSettings)
END_MESSAGE_MAP()

CEmptyPage::CEmptyPage(int kind)
    : CMainChildDlg(IDD_PAGE_EMPTY_FIRST + (UINT)NormalizePageKind(kind)), m_nKind(NormalizePageKind(kind))
{
    m_nMenuId = PAGE_NO_MENU;
    AddCommand(ID_BACK, 0, 1);
    AddCommand(0, 0, 0);
    if (!g_nHomeDisabled) {
        AddCommand(ID_VIEW_HOME, METRO_NO_IMAGE, 0);
        AddCommand(0, 0, 0);
    }
    AddCommand(ID_VIEW_KONTAKTE, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_VIEW_LISTE, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_VIEW_ETIKETTEN, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    if (m_nKind == VIEW_OPTIONEN) {
        AddCommand(ID_BASIC_SETTINGS, METRO_NO_IMAGE, 0);
        AddCommand(0, 0, 0);
    }
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddCommand(ID_OPTIONS_MENU, METRO_KIND_RIGHT, 1);
    AddCommand(ID_APP_ABOUT, METRO_KIND_RIGHT, 1);
}

BOOL CEmptyPage::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_PAGE_EMPTY_OPTIONS);
    return TRUE;
}

void CEmptyPage::OnBasicSettings()
{
    if (m_nKind == VIEW_OPTIONEN)
        RunBasicSettings(this);
}

void CEmptyPage::OnUpdateBasicSettings(CCmdUI* ui)
{
    ui->Enable(m_nKind == VIEW_OPTIONEN);
}

CMainChildDlg* CreatePageOfKind(int kind)
{
    return new CEmptyPage(kind);
}
