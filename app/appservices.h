#pragma once
// The services the lower layers call, as the program fills them: the parts
// that build natively (the barcode, the online store's photos, group file
// and errors) here, the windows and the printing in the win build
// (services_win.cpp, which installs them all at start).

#include "app/cloudphotofolder.h"
#include "contacts/contactservices.h"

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
