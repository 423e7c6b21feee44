/*
 * Reads a leading decimal number and clamps it, first to 64 bits, then to int.
 */
#include "base/numparse.h"

#include <climits>

LONGLONG ParseInt64Prefix(const char* text)
{
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Accumulate as a negative number so that LLONG_MIN fits.
    LONGLONG value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        int digit = *p - '0';
        // Division rounds towards zero, so this catches exactly the digits that would pass
        // LLONG_MIN: after 922337203685477580 the digit 8 still fits, 9 does not.
        if (value < (LLONG_MIN + digit) / 10) {
            value = LLONG_MIN;
            while (*p >= '0' && *p <= '9') ++p;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    // LLONG_MIN has no positive counterpart.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

int ParseIntPrefix(const char* text)
{
    LONGLONG value = ParseInt64Prefix(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
