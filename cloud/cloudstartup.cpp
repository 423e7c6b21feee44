#include "cloud/cloudstartup.h"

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

int CloudAutoUpdate(const CString&, CWnd*)
{
    return CLOUD_NOT_IN_USE;
}

void CloudSaveCaches()
{
}
