#include "cloud/cloudstartup.h"

#include "cloud/updateflow.h"

void CloudSetLoginAddress(const char*, BOOL)
{
}

void CloudConfigureFiles(const char*, const char*, const CString&)
{
}

int CloudStartupConnect(CWnd*)
{
    return CLOUD_NOT_IN_USE;
}

BOOL IsCloudInUse()
{
    return FALSE;
}

int CloudLastResultCode()
{
    return 0;
}

void CloudShowLastError()
{
}

int CloudAutoUpdate(const CString& updateFile, CWnd* frame)
{
    if (!GetUpdateService().baseUrl) return CLOUD_NOT_IN_USE;
    return AutoUpdate(updateFile, frame, TRUE) ? CLOUD_DONE : CLOUD_FAILED;
}

void CloudSaveCaches()
{
}
