/*
 * Maps photo names to files of the pictures folder and picks names for new photos. Paths go
 * through the folder object GetPhotoFolder returns, which is either the one the contact services
 * supply or a local fallback whose fetch and upload succeed without doing anything. Deleting and
 * naming both depend on IsPlainPhotoName.
 */
#include "contacts/photofolder.h"

#include "base/filehelpers.h"
#include "base/folders.h"
#include "contacts/adress.h"
#include "contacts/contactservices.h"
#include "contacts/photoname.h"

namespace {

CString PhotoFolderPath()
{
    // The folder object only resolves file names, so a dummy name is resolved and cut off again.
    return GetDirectoryFromPath(GetPhotoFolder().GetFilesPath("x"));
}

CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind('.');
    // A dot in first place does not start an extension: ".jpg" gives an empty text.
    return dot > 0 ? name.Mid(dot) : CString();
}

}  // namespace

CString CPhotoFolder::GetFilesPath(const CString& name)
{
    return GetPicturePath(name);
}

BOOL CPhotoFolder::DeleteCloudFile(const CString& name)
{
    if (!IsPlainPhotoName(name))
        return FALSE;
    return DeleteFileQuiet(GetFilesPath(name));
}

BOOL CPhotoFolder::UploadCloudFile(const CString&)
{
    return TRUE;
}

BOOL CPhotoFolder::FetchCloudFile(const CString&)
{
    return TRUE;
}

BOOL CPhotoFolder::IsOnline()
{
    return FALSE;
}

CPhotoFolder& GetPhotoFolder()
{
    static CPhotoFolder s_Local;
    // Asked on every call, so a folder the services supply later takes over from the fallback.
    CPhotoFolder* online = GetContactServices().GetPhotoFolder();
    return online ? *online : s_Local;
}

CString GetPhotoPathForReading(const CString& name)
{
    CPhotoFolder& folder = GetPhotoFolder();
    folder.FetchCloudFile(name);
    return folder.GetFilesPath(name);
}

BOOL IsPhotoUsedByOtherContact(const CString& name, DWORD exceptId)
{
    if (name.IsEmpty())
        return FALSE;
    CAdress other;
    while (other.ReadNext()) {
        if (other.GetRecordId() != exceptId && other.GetPhotoName().CompareNoCase(name) == 0) {
            // The loop ends before ReadNext has run out of records, so the reading is ended
            // explicitly.
            other.StopReading();
            return TRUE;
        }
    }
    return FALSE;
}

CString MakeNewPhotoName(const CString& chosenPath)
{
    CString name = GetFileNameFromPath(chosenPath);
    if (!IsPlainPhotoName(name)) {
        const CString extension = ExtensionOf(name);
        // The extension is kept only if it makes a plain name itself, else it becomes ".jpg":
        // "a..b.png" turns into "foto.png".
        name = "foto" + (IsPlainPhotoName("foto" + extension) ? extension : CString(".jpg"));
    }
    // Leaves room for the number a taken name gets.
    const int room = ADRESS_PHOTO_WIDTH - 5;
    // Longer names than the column allows are "foto" by now, so this shortens names of 36 to 40
    // characters: 38 characters ending in ".jpeg" keep the first 30 plus the extension.
    if (name.GetLength() > room) {
        const CString extension = ExtensionOf(name);
        name = name.Left(room - extension.GetLength()) + extension;
    }
    const CString unique = MakeUniqueFileName(PhotoFolderPath(), name);
    // Numbering may have lengthened the name, so it is checked once more.
    return IsPlainPhotoName(unique) ? unique : CString();
}

BOOL IsInPhotoFolder(const CString& path)
{
    const CString name = GetFileNameFromPath(path);
    return IsPlainPhotoName(name) && GetDirectoryFromPath(path).CompareNoCase(PhotoFolderPath()) == 0 &&
           FileExists(path);
}
