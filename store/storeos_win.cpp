/*
 * Forwards the clock and the last-error report to the Win32 calls.
 */
#include "store/storeos.h"

DWORD CStoreClock::GetTicks() { return ::GetTickCount(); }

void CStoreClock::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

void SetLastOsErrorForReport(DWORD error) { ::SetLastError(error); }
