#pragma once
// What the backup, the restore and the take-over ask of the online store
// (the backup services' side; without one the store is never logged in and
// every call reports that nothing ran).

#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

class CBackupCloud {
public:
    virtual ~CBackupCloud() = default;
    virtual BOOL IsLoggedIn() = 0;
    // The online data into the local files, and back; the owner owns the
    // transfer's progress dialog.
    virtual BOOL TransferCloudToLocal(CWnd* owner) = 0;
    virtual BOOL TransferLocalToCloud(CWnd* owner) = 0;
    // Every table mirror and its cache file cleared.
    virtual void ClearAllCaches() = 0;
    // The running account written back into "data.ini".
    virtual void SaveAccount() = 0;
    // The online-store client's last error as plain text.
    virtual CString GetErrorText() = 0;
};

// The backup services' side; never null.
CBackupCloud& GetBackupCloud();

// TRUE when "data.ini" switches the online store on and names an account
// whose stored password this user cannot read: it was protected for
// another user or computer (a restore or a take-over brought the file) and
// must be asked for again.
BOOL IsCloudPasswordUnreadable();
// Stores the password protected for this user; FALSE when that fails.
BOOL StoreCloudPassword(const CString& password);
