/*
 * Turns alignment flags and the user's keyboard settings into the spin control's position and
 * timer delays, by plain arithmetic without state.
 */
#include "ui/controls/spinctrl_logic.h"

#include <algorithm>

POINT GetSpinPosition(const RECT& client, int flags)
{
    POINT p = {client.left, client.top};
    // Flag 2 wins over flag 1. A client 100 wide puts x at 36.
    if (flags & 2)
        p.x = std::max<LONG>(client.left, client.right - 64);
    else if (flags & 1)
        p.x = std::max<LONG>(client.left, client.left + (client.right - client.left - 64) / 2);
    if (flags & 8)
        p.y = std::max<LONG>(client.top, client.bottom - 32);
    else if (flags & 1)
        p.y = std::max<LONG>(client.top, client.top + (client.bottom - client.top - 32) / 2);
    return p;
}

UINT GetSpinFirstDelay(int keyboardDelay)
{
    return (UINT)(keyboardDelay * 250 + 250);
}

UINT GetSpinRepeatDelay(int keyboardSpeed)
{
    return (UINT)(400 - keyboardSpeed * 12);
}
