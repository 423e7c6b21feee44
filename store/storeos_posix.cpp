/*
 * Implements the store's clock on the monotonic clock and nanosleep, and reports errors through
 * errno.
 */
#include <errno.h>
#include <time.h>

#include "store/storeos.h"

DWORD CStoreClock::GetTicks()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<DWORD>(static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u);
}

void CStoreClock::Sleep(DWORD milliseconds)
{
    struct timespec ts;
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep leaves the unslept rest in ts, so a signal only resumes the wait.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void SetLastOsErrorForReport(DWORD error) { errno = static_cast<int>(error); }
