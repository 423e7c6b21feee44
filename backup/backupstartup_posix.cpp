/*
 * Answers the start-up question with nothing to offer, without searching any folder.
 */
#include "backup/backupstartup.h"

int OfferTakeOverAtStart(CWnd*)
{
    return BACKUP_NOT_IN_USE;
}
