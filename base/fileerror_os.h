#pragma once
// The platform part of the file error box.

#include "fw/cstring.h"
#include "fw/platform.h"

// The plain system box (win build) or a line on stderr (native build).
int ShowPlainMessageBox(const CString& text, UINT style);
