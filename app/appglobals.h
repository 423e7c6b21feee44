#pragma once
// Program-wide values of the shell, set and read on the UI thread.

#include "fw/cstring.h"
#include "ui/pages/pagelayout.h"  // g_nHomeDisabled

// The search text the contacts page takes over when it is created.
extern CString g_strPendingSearch;
// The shared print medium ("PrintMedium").
extern int g_nPrintMedium;
