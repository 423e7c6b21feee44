#pragma once
// Test programs run side by side on one display: while another one holds
// the foreground, no window of ours is activated or takes the focus.

#include <windows.h>

namespace foreground {

inline bool OtherProgramInFront()
{
    DWORD foregroundPid = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &foregroundPid);
    return foregroundPid != 0 && foregroundPid != ::GetCurrentProcessId();
}

}  // namespace foreground
