#include "backup/backupstartup.h"

int RunAutoBackup(CWnd*, const CString&)
{
    return BACKUP_NOT_IN_USE;
}

int OfferTakeOverAtStart(CWnd*)
{
    return BACKUP_NOT_IN_USE;
}
