/*
 * Creates the page object for a page kind and implements the plain page used when a kind has no
 * class of its own. The plain page builds its command bar in the constructor and attaches the
 * options menu once its window is initialised. The basic settings command works only on the
 * settings kind, which is checked in the bar, the handler and the update function alike.
 */
#include "app/emptypage.h"

#include "app/appglobals.h"
#include "app/mainframe.h"
#include "app/etikettendlg.h"
#include "app/handbuchdlg.h"
#include "app/homedlg.h"
#include "app/optiondlg.h"
#include "app/optioncloud.h"
#include "app/stammoptiondlg.h"
#include "contacts/adressendlg.h"
#include "contacts/listendlg.h"
#include "print/druckendlg.h"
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
    // The commands are added in the order they appear in the bar, so the page switches come before
    // the right-hand group.
    AddPageSwitchCommands();
    if (m_nKind == VIEW_OPTIONEN) {
        AddCommand(ID_BASIC_SETTINGS, METRO_NO_IMAGE, 0);
        AddCommand(0, 0, 0);
    }
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}

BOOL CEmptyPage::OnInitDialog()
{
    // The base class runs first, before the drop-down is attached to the toolbar.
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
    // Normalising first means an out-of-range kind such as 9 is treated as kind 0 and still yields
    // a page.
    switch (NormalizePageKind(kind)) {
    case VIEW_KONTAKTE:
        return new CAdressenDlg;
    case VIEW_LISTE:
        return new CListenDlg;
    case VIEW_OPTIONEN:
        return new COptionDlg;
    case VIEW_HOME:
        return new CHomeDlg;
    case VIEW_DRUCKEN:
        return new CDruckenDlg;
    case VIEW_ETIKETTEN:
        return new CEtikettenDlg;
    case VIEW_HANDBUCH:
        return new CHandbuchDlg;
    case VIEW_CLOUD:
        return new COptionCloudDlg;
    default:
        break;
    }
    // The raw kind can be passed on because the constructor normalises it again.
    return new CEmptyPage(kind);
}
