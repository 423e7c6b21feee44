#pragma once
// The contacts' pictures folder over the online file folder: with the online
// store logged in a missing photo is fetched before it is read (a name the
// server could not deliver is not asked for again in this run), a stored
// photo is uploaded and a removed one is deleted online too. Without it
// every call acts on the local folder alone.

#include <set>

#include "contacts/photofolder.h"

class CCloudPhotoFolder : public CPhotoFolder {
public:
    CString GetFilesPath(const CString& name) override;
    BOOL DeleteCloudFile(const CString& name) override;
    BOOL UploadCloudFile(const CString& name) override;
    BOOL FetchCloudFile(const CString& name) override;
    BOOL IsOnline() override;

private:
    std::set<CString> m_Missing;  // lower-case names
};
