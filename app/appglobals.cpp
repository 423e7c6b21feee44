/*
 * Defines the shell's shared values: no pending search, print medium 0.
 */
#include "app/appglobals.h"

CString g_strPendingSearch;
int g_nPrintMedium = 0;
