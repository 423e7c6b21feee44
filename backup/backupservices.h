#pragma once
// What the backup, the restore and the take-over reach of the contacts and
// the online store, filled by the application at start. The defaults: no
// photo list (a backup holds the data files only), no contacts side of the
// take-over, and an online store that is never logged in and runs nothing.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CBackupCloud;
class CTakeOverContacts;

class IBackupServices {
public:
    virtual ~IBackupServices() = default;

    // The photo names of every local contact, in reading order, for the
    // list of a full backup; FALSE when there is no such list.
    virtual BOOL CanListPhotos();
    virtual void ListContactPhotos(CStringArray& names);
    // The contacts and groups side of the take-over; null: none.
    virtual CTakeOverContacts* GetTakeOverContacts();
    virtual CBackupCloud& GetBackupCloud();
};

// Null restores the defaults; the services must outlive their use.
void SetBackupServices(IBackupServices* services);
IBackupServices& GetBackupServices();
