/*
 * Passes the service calls of the contacts and the store on to the barcode function, the cloud
 * file functions, the online connection and the cloud controller, keeping no state here.
 */
#include "app/appservices.h"

#include "cloud/cloudcontroller.h"
#include "cloud/cloudfiles.h"
#include "cloud/sqlbase.h"
#include "print/kix.h"

CString CAppContactServices::GetKixCode(const CString& street, const CString& city)
{
    // The leading :: selects the free function; without it the method would call itself.
    return ::GetKixCode(street, city);
}

void CAppContactServices::FetchGroupFile(const CString& fileName)
{
    FetchCloudFile(fileName);
}

void CAppContactServices::UploadGroupFile(const CString& fileName)
{
    UploadCloudFile(GetCloudFilePath(fileName));
}

int CAppContactServices::GetCloudResult()
{
    return GetSqlBase().GetResultCode();
}

CString CAppContactServices::GetCloudErrorText()
{
    return GetSqlBase().GetErrorText(FALSE);
}

CSqlConnection& CAppStoreServices::GetSqlConnection()
{
    return GetSqlBase();
}

CString CAppStoreServices::GetOptionIniPath()
{
    return GetCloudController().GetIniPath();
}
