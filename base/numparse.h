#pragma once
// Numbers inside texts, read like the C library's atoi: leading white space
// skipped, an optional sign, the digits up to the first other character; no
// digits read as 0. Values beyond the result type are clamped, the same in
// both builds (the C library leaves overflow undefined or platform-specific).

#include "fw/platform.h"

int ParseIntPrefix(const char* text);
LONGLONG ParseInt64Prefix(const char* text);
