/*
 * Guards the online photo functions with name checks and remembers failed downloads by lower-case
 * name, so that a missing photo costs one request.
 */
#include "app/cloudphotofolder.h"

#include "base/filehelpers.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudfiles.h"
#include "cloud/sqlbase.h"
#include "contacts/gruppen.h"
#include "contacts/photoname.h"

CString CCloudPhotoFolder::GetFilesPath(const CString& name)
{
    return ::GetFilesPath(name);
}

BOOL CCloudPhotoFolder::DeleteCloudFile(const CString& name)
{
    if (!IsPlainPhotoName(name)) return FALSE;
    return ::DeleteCloudFile(name);
}

BOOL CCloudPhotoFolder::UploadCloudFile(const CString& name)
{
    if (!IsPlainPhotoName(name)) return FALSE;
    CString key = name;
    key.MakeLower();
    // An upload clears the remembered failure, so a later fetch may ask the server again.
    m_Missing.erase(key);
    return ::UploadCloudFile(::GetFilesPath(name));
}

BOOL CCloudPhotoFolder::FetchCloudFile(const CString& name)
{
    // Offline or without a name there is nothing to fetch, which counts as success.
    if (!IsOnline() || name.IsEmpty()) return TRUE;
    if (!IsPlainPhotoName(name) || !IsPlainCloudFileName(name)) return FALSE;
    // A local copy wins over a remembered failure.
    if (FileExists(::GetFilesPath(name))) return TRUE;
    CString key = name;
    key.MakeLower();
    if (m_Missing.count(key)) return FALSE;
    if (::FetchCloudFile(name)) return TRUE;
    m_Missing.insert(key);
    return FALSE;
}

BOOL CCloudPhotoFolder::IsOnline()
{
    return GetSqlBase().IsLoggedIn();
}
