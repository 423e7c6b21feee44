#pragma once
// The contact the contacts page selects when it is next built (another page
// made it and switches there); 0 = none. UI thread only.

#include "fw/platform.h"

void SetPendingContactSelection(DWORD id);
// The pending id, cleared.
DWORD TakePendingContactSelection();
