#pragma once
// Program-wide values of the shell, set and read on the UI thread.

#include "fw/cstring.h"

// "HomeDisabled" as read at start (1 when missing); the pages' command lists
// leave out the home button while it is set.
extern int g_nHomeDisabled;  // defined with the page kinds (ui/pages/pagelayout.cpp)
// The search text the contacts page takes over when it is created.
extern CString g_strPendingSearch;
// The shared print medium ("PrintMedium").
extern int g_nPrintMedium;
