#include "app/optioncloud.h"

#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"

COptionCloudDlg::COptionCloudDlg()
{
    m_nMenuId = PAGE_NO_MENU;
    AddPageSwitchCommands();
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}
