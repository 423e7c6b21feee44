/*
 * Converts the stamp from local wall time to UTC by the active time zone's rules and sets it as
 * the file's last-write time, leaving creation and access times alone.
 */
#include "store/sqltable.h"

BOOL SetFileModifiedLocal(const CString& path, const CTimeStamp& local)
{
    if (local.IsEmpty() || !local.IsValid()) return FALSE;
    SYSTEMTIME wall = {};
    wall.wYear = static_cast<WORD>(local.m_nYear);
    wall.wMonth = static_cast<WORD>(local.m_nMonth);
    wall.wDay = static_cast<WORD>(local.m_nDay);
    wall.wHour = static_cast<WORD>(local.m_nHour);
    wall.wMinute = static_cast<WORD>(local.m_nMinute);
    wall.wSecond = static_cast<WORD>(local.m_nSecond);
    SYSTEMTIME utc = {};
    FILETIME written = {};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &wall, &utc) || !SystemTimeToFileTime(&utc, &written)) return FALSE;
    // FILE_WRITE_ATTRIBUTES is all SetFileTime needs, and OPEN_EXISTING makes a missing path fail
    // instead of creating an empty file.
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    const BOOL ok = SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return ok;
}
