#include "app/optioncloud.h"

#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/pages/pagelayout.h"

COptionCloudDlg::COptionCloudDlg()
{
    m_nMenuId = PAGE_NO_MENU;
    // The page switches stand together, without separators between them.
    AddPageSwitchCommands(false);
    AddOptionsAndAboutCommands();
}
