#include "app/optioncloud.h"

#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/pages/pagelayout.h"

COptionCloudDlg::COptionCloudDlg()
{
    m_nMenuId = PAGE_NO_MENU;
    // The page switches stand together, without separators between them.
    AddCommand(ID_BACK, 0, 1);
    AddCommand(0, 0, 0);
    if (!g_nHomeDisabled) {
        AddCommand(ID_VIEW_HOME, METRO_NO_IMAGE, 0);
        AddCommand(0, 0, 0);
    }
    AddCommand(ID_VIEW_KONTAKTE, METRO_NO_IMAGE, 0);
    AddCommand(ID_VIEW_LISTE, METRO_NO_IMAGE, 0);
    AddCommand(ID_VIEW_ETIKETTEN, METRO_NO_IMAGE, 0);
    AddOptionsAndAboutCommands();
}
