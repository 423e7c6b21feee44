/*
 * Reads the stamp as local wall time, lets mktime turn it into seconds since 1970, and writes that
 * as both access and modification time.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "fw/osenv.h"
#include "store/sqltable.h"

BOOL SetFileModifiedLocal(const CString& path, const CTimeStamp& local)
{
    if (local.IsEmpty() || !local.IsValid()) return FALSE;
    std::tm tm{};
    tm.tm_year = local.m_nYear - 1900;
    tm.tm_mon = local.m_nMonth - 1;
    tm.tm_mday = local.m_nDay;
    tm.tm_hour = local.m_nHour;
    tm.tm_min = local.m_nMinute;
    tm.tm_sec = local.m_nSecond;
    tm.tm_isdst = -1;  // the system decides
    const std::time_t when = std::mktime(&tm);
    // The error value -1 also equals 1969-12-31 23:59:59 UTC, so that stamp fails too.
    if (when == static_cast<std::time_t>(-1)) return FALSE;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = when;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return utimensat(AT_FDCWD, fw::NativePath(path), times, 0) == 0;
}
