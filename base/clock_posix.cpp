/*
 * Converts Unix seconds to local time with localtime_r, which fills a local struct, so threads
 * share no result; on failure the output stays untouched.
 */
#include "base/clock.h"

#include <ctime>

BOOL LocalTimeFromUnix(LONGLONG seconds, LocalDateTime* out)
{
    time_t t = static_cast<time_t>(seconds);
    struct tm tm {};
    if (!localtime_r(&t, &tm)) return FALSE;
    out->year = tm.tm_year + 1900;
    out->month = tm.tm_mon + 1;
    out->day = tm.tm_mday;
    out->hour = tm.tm_hour;
    out->minute = tm.tm_min;
    out->second = tm.tm_sec;
    return TRUE;
}
