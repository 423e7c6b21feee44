#include "cloud/sqlbase.h"

// No window natively: a box answers with Cancel, as when the user gives up.
int CSqlClientHooks::MessageBox(const CString&, const CString&, UINT, int) { return 2; }
