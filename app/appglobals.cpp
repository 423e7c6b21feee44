#include "app/appglobals.h"

int g_nHomeDisabled = 1;
CString g_strPendingSearch;
int g_nPrintMedium = 0;
