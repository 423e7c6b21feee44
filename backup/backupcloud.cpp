#include "backup/backupcloud.h"

#include "store/unistammdaten.h"

namespace {

class CLocalOnly : public CBackupCloud {
public:
    BOOL IsLoggedIn() override { return FALSE; }
    BOOL TransferCloudToLocal(CWnd*) override { return FALSE; }
    BOOL TransferLocalToCloud(CWnd*) override { return FALSE; }
    void ClearAllCaches() override {}
    void SaveAccount() override {}
    CString GetErrorText() override { return CString(); }
};

CBackupCloud* g_cloud = nullptr;

}  // namespace

void SetBackupCloud(CBackupCloud* cloud)
{
    g_cloud = cloud;
}

CBackupCloud& GetBackupCloud()
{
    static CLocalOnly localOnly;
    return g_cloud ? *g_cloud : localOnly;
}

BOOL IsCloudPasswordUnreadable()
{
    CUniStammdaten settings;
    if (ParseSettingInt(settings.GetGlobal("usecloud", ""), 0) != 1)
        return FALSE;
    if (settings.GetGlobal("clouduser", "").IsEmpty() || settings.GetGlobal("cloudpw", "").IsEmpty())
        return FALSE;
    return settings.GetCloudPasswordHash().IsEmpty();
}

BOOL StoreCloudPassword(const CString& password)
{
    CUniStammdaten settings;
    return !password.IsEmpty() && settings.SetCloudPassword(password);
}
