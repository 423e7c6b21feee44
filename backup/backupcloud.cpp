/*
 * Hands out the backup services' online store and reads or stores the account's password settings.
 */
#include "backup/backupcloud.h"

#include "backup/backupservices.h"
#include "store/unistammdaten.h"

CBackupCloud& GetBackupCloud()
{
    return GetBackupServices().GetBackupCloud();
}

BOOL IsCloudPasswordUnreadable()
{
    CUniStammdaten settings;
    if (ParseSettingInt(settings.GetGlobal("usecloud", ""), 0) != 1)
        return FALSE;
    if (settings.GetGlobal("clouduser", "").IsEmpty() || settings.GetGlobal("cloudpw", "").IsEmpty())
        return FALSE;
    // A stored password exists at this point, so an empty hash means it could not be read.
    return settings.GetCloudPasswordHash().IsEmpty();
}

BOOL StoreCloudPassword(const CString& password)
{
    CUniStammdaten settings;
    return !password.IsEmpty() && settings.SetCloudPassword(password);
}
