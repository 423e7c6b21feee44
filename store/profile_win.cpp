#include "store/profile.h"

#include <windows.h>

DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path)
{
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, path);
}

BOOL PrivateProfileWriteString(const char* section, const char* key, const char* value,
                               const char* path)
{
    return WritePrivateProfileStringA(section, key, value, path);
}
