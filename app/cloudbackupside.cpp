/*
 * Connects the backup's cloud interface to the online connection, the table registry and the cloud
 * controller, which hold all the state.
 */
#include "app/cloudbackupside.h"

#include "backup/backupcloud.h"
#include "cloud/cloudcontroller.h"
#include "cloud/sqlbase.h"
#include "store/sqltable.h"

namespace {

class CControllerBackupCloud : public CBackupCloud {
public:
    BOOL IsLoggedIn() override { return GetSqlBase().IsLoggedIn(); }
    // The :: reaches the free function of the same name instead of calling this method again.
    BOOL TransferCloudToLocal(CWnd* owner) override { return ::TransferCloudToLocal(owner); }
    BOOL TransferLocalToCloud(CWnd* owner) override { return ::TransferLocalToCloud(owner); }
    void ClearAllCaches() override { GetSqlTableRegistry().ClearAllCaches(); }
    void SaveAccount() override { GetCloudController().SaveAccount(); }
    CString GetErrorText() override { return GetSqlBase().GetErrorText(TRUE); }
};

}  // namespace

CBackupCloud& GetControllerBackupCloud()
{
    // Created at the first call and shared afterwards; callers get a reference and do not own it.
    static CControllerBackupCloud side;
    return side;
}
