/*
 * Runs a full transfer in either direction by lending the shared cloud controller one prototype
 * per record table, plus the file names for an upload. Each run fills the controller's lists,
 * calls the base class and empties the lists again.
 */
#include "app/mycloudtransfer.h"

#include "base/folders.h"
#include "cloud/cloudtransfer.h"
#include "contacts/adress.h"
#include "contacts/homedata.h"

namespace {

void AddOnce(std::vector<CString>& names, const CString& name)
{
    // Contacts without a photo give an empty name, which is dropped here.
    if (name.IsEmpty()) return;
    for (const CString& known : names) {
        if (known.CompareNoCase(name) == 0) return;
    }
    names.push_back(name);
}

}  // namespace

void ListCloudUploadFiles(std::vector<CString>& names, const CString& groupsFile)
{
    // Names left from an earlier run are discarded first.
    names.clear();
    if (!groupsFile.IsEmpty()) AddOnce(names, GetFileNameFromPath(groupsFile));
    CAdress contact;
    while (contact.ReadNextLocal()) AddOnce(names, contact.GetPhotoName());
}

bool CMyCloudTransfer::CloudToLocal(CWnd* frame)
{
    CAdress contact;
    CHomeData tile;
    CCloudController& controller = GetCloudController();
    // The controller holds addresses of these locals, so its list must be emptied before they go
    // out of scope.
    controller.m_Prototypes.push_back(&contact);
    controller.m_Prototypes.push_back(&tile);
    const bool ok = RunCloudToLocal(frame) != FALSE;
    controller.m_Prototypes.clear();
    return ok;
}

bool CMyCloudTransfer::LocalToCloud(CWnd* frame)
{
    CAdress contact;
    CHomeData tile;
    CCloudController& controller = GetCloudController();
    ListCloudUploadFiles(controller.m_UploadFiles, GetDataPath("gruppen.txt"));
    controller.m_Prototypes.push_back(&contact);
    controller.m_Prototypes.push_back(&tile);
    const bool ok = RunLocalToCloud(frame) != FALSE;
    controller.m_Prototypes.clear();
    controller.m_UploadFiles.clear();
    return ok;
}
