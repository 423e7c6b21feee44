#include "base/clock.h"

#include <ctime>

BOOL LocalTimeFromUnix(LONGLONG seconds, LocalDateTime* out)
{
    // msvcrt keeps the result per thread, so workers do not share it.
    __time64_t t = static_cast<__time64_t>(seconds);
    struct tm* tm = _localtime64(&t);
    if (!tm) return FALSE;
    out->year = tm->tm_year + 1900;
    out->month = tm->tm_mon + 1;
    out->day = tm->tm_mday;
    out->hour = tm->tm_hour;
    out->minute = tm->tm_min;
    out->second = tm->tm_sec;
    return TRUE;
}
