#pragma once
// What the block file needs of the OS beyond fw's files: a millisecond tick
// count and a sleep for the lock retries, and the thread's last error for the
// file error box. Tests install a clock whose sleep only moves its own time,
// so a lock time-out passes at once.

#include "fw/platform.h"

class CStoreClock {
public:
    virtual ~CStoreClock() = default;
    // Milliseconds since some fixed moment, wrapping like GetTickCount.
    virtual DWORD GetTicks();
    virtual void Sleep(DWORD milliseconds);
};

// The clock in use; the system's unless a test installed another one.
CStoreClock& GetStoreClock();
// Installs a clock (nullptr: the system's); returns the previous one.
CStoreClock* SetStoreClock(CStoreClock* clock);

// Makes error the calling thread's last OS error (SetLastError / errno), so
// that the file error box shows its text.
void SetLastOsErrorForReport(DWORD error);
