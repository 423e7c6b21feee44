/*
 * Runs the group button of the contact pages and lays out their command bar. A pick in the
 * drop-down sets the program-wide filter, empties the cached caption and calls Refresh; the next
 * command update then finds the caption empty and builds it from the new filter.
 */
#include "contacts/basicdlg.h"

#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"

BEGIN_MESSAGE_MAP(CBasicDlg, CMainChildDlg)
    ON_UPDATE_COMMAND_UI(CMD_GROUP_BUTTON, OnUpdateGroupButton)
END_MESSAGE_MAP()

CBasicDlg::CBasicDlg(UINT templateId, CWnd* parent) : CMainChildDlg(templateId, parent) {}

BOOL CBasicDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(CMD_EDIT_MENU, IDM_EDIT_CONTACT_MENU);
    SetToolbarDropDown(CMD_GROUP_BUTTON, METRO_MENU_BY_PAGE);
    return TRUE;
}

void CBasicDlg::OnToolbarDropDown(int x, int y, CWnd* target, CMetroBarItem* item)
{
    if (!item || item->command != CMD_GROUP_BUTTON)
        return;
    // The group button is added with METRO_KIND_RIGHT, so its menu is aligned by its right edge.
    const UINT align = item->kind == METRO_KIND_RIGHT ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    // group goes in as the current filter and comes back as the pick; -1 stands for all contacts,
    // any other value must lie below GROUP_COUNT.
    int group = GetGroupFilter();
    if (!PickGroupFromMenu(IDS_ALL_CONTACTS, target ? target : this, align, x, y, group))
        return;
    if (group < -1 || group >= GROUP_COUNT)
        return;
    SetGroupFilter(group);
    m_strGroupCaption.Empty();
    Refresh();
}

void CBasicDlg::OnUpdateGroupButton(CCmdUI* ui)
{
    if (m_strGroupCaption.IsEmpty())
        m_strGroupCaption = MakeGroupCaption(GetGroupFilter());
    ui->Enable(TRUE);
    SetCmdUIText(ui, m_strGroupCaption);
}

void CBasicDlg::AddContactCommands()
{
    AddPageSwitchCommands();
    AddCommand(ID_NEW_CONTACT, 0, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_PASTE_CONTACT, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(CMD_EDIT_MENU, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
}

void CBasicDlg::AddGroupAndOutputCommands(UINT output)
{
    AddCommand(CMD_GROUP_BUTTON, METRO_NO_IMAGE | METRO_DROPDOWN | METRO_KIND_RIGHT, 0);
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddCommand(output, METRO_KIND_RIGHT, 1);
    AddOptionsAndAboutCommands();
}
