#pragma once
// The services the lower layers call, as the program fills them: the parts
// that build natively (the barcode, the online store's photos, group file
// and errors, the backup's contacts, the store's online connection) here,
// the windows, the printing and the online store's backup side in the win
// build (services_win.cpp, which installs them all at start).

#include "app/cloudphotofolder.h"
#include "backup/backupservices.h"
#include "contacts/contactservices.h"
#include "store/storeservices.h"

// The store's side of the online store: the client's connection and the
// settings file the controller was given.
class CAppStoreServices : public IStoreServices {
public:
    CSqlConnection& GetSqlConnection() override;
    CString GetOptionIniPath() override;
};

class CAppContactServices : public IContactServices {
public:
    CString GetKixCode(const CString& street, const CString& city) override;
    CPhotoFolder* GetPhotoFolder() override { return &m_Photos; }
    void FetchGroupFile(const CString& fileName) override;
    void UploadGroupFile(const CString& fileName) override;
    int GetCloudResult() override;
    CString GetCloudErrorText() override;

private:
    CCloudPhotoFolder m_Photos;
};

// The backup's side of the contacts: the local contacts' photos and the
// take-over's conversion into contacts and groups.
class CAppBackupServices : public IBackupServices {
public:
    BOOL CanListPhotos() override { return TRUE; }
    void ListContactPhotos(CStringArray& names) override;
    CTakeOverContacts* GetTakeOverContacts() override;
};
