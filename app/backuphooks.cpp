#include "app/backuphooks.h"

#include "backup/backupfile.h"
#include "contacts/adress.h"

namespace {

// Straight from the local block file, never from the online store; only
// plain photo names (GetPhotoName drops the others).
void ListContactPhotos(CStringArray& names)
{
    CAdress contact;
    while (contact.ReadNextLocal()) {
        const CString photo = contact.GetPhotoName();
        if (!photo.IsEmpty())
            names.Add(photo);
    }
}

}  // namespace

void InstallBackupHooks()
{
    SetBackupPhotoLister(&ListContactPhotos);
}
