#pragma once
// Placement and repeat timing of the spin control, free of windows.

#include "fw/platform.h"

// Top-left of the 64 x 32 arrow pair in the client area: flag 2 right, flag 1
// centred horizontally, else left; flag 8 bottom, else flag 1 centred
// vertically, else top. Never left of or above the client's edge.
POINT GetSpinPosition(const RECT& client, int flags);

// First repeat delay from the keyboard delay setting (0-3): 250-1000 ms.
UINT GetSpinFirstDelay(int keyboardDelay);
// Repeat interval from the keyboard speed setting (0-31): 400-28 ms.
UINT GetSpinRepeatDelay(int keyboardSpeed);
