// Natively there are no dialogs and no menus: every edit is cancelled.
#include "contacts/gruppen.h"

BOOL CGruppen::EditEntry(UINT, CWnd*)
{
    return FALSE;
}

BOOL CGruppen::RunGroupsDlg(CWnd*)
{
    return FALSE;
}

BOOL CKundengruppen::EditGroups(CWnd*)
{
    return FALSE;
}

BOOL PickGroupFromMenu(UINT, CWnd*, UINT, int, int, int&)
{
    return FALSE;
}
