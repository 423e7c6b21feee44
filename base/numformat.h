#pragma once
// Decimal numbers written into texts without printf, for the hot paths that
// format many numbers (row values, stamps): the same characters as the
// C library's "%0*lld" gives.

#include "fw/platform.h"

enum : int {
    kDecimalMaxChars = 20  // "-9223372036854775808"
};

// value in decimal at out, at least width characters: zeros fill in after
// the minus sign (printf's "%0*lld"). Writes no terminator and returns the
// end; out has room for width or kDecimalMaxChars characters, whichever is
// more.
char* WriteDecimal(char* out, LONGLONG value, int width = 0);
