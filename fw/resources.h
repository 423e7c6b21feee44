#pragma once
// Resource loading from the module that holds the program's resources (the
// executable unless set otherwise).

#include "fw/cstring.h"

HINSTANCE FwGetResourceHandle();
void FwSetResourceHandle(HINSTANCE module);

// The string-table text; empty when the id has none.
CString FwLoadString(UINT id);
// A dialog template: pointer into the loaded resource, null when missing.
const DLGTEMPLATE* FwLoadDialogTemplate(UINT id);
HCURSOR FwLoadCursor(UINT id);
HICON FwLoadIcon(UINT id);
