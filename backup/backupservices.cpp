/*
 * Keeps one process-wide pointer to the installed services and hands out a default object while it
 * is null, so callers get a usable reference either way. The pointer is not owned.
 */
#include "backup/backupservices.h"

#include "backup/backupcloud.h"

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

IBackupServices* g_pServices = nullptr;

}  // namespace

BOOL IBackupServices::CanListPhotos() { return FALSE; }
void IBackupServices::ListContactPhotos(CStringArray&) {}
CTakeOverContacts* IBackupServices::GetTakeOverContacts() { return nullptr; }

CBackupCloud& IBackupServices::GetBackupCloud()
{
    // Built on the first call and shared by the services objects that do not override this method.
    static CLocalOnly localOnly;
    return localOnly;
}

void SetBackupServices(IBackupServices* services)
{
    g_pServices = services;
}

IBackupServices& GetBackupServices()
{
    static IBackupServices s_Defaults;
    return g_pServices ? *g_pServices : s_Defaults;
}
