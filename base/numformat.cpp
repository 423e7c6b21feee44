/*
 * Turns an integer into digits by repeated division; they come out lowest first and are copied out
 * backwards.
 */
#include "base/numformat.h"

char* WriteDecimal(char* out, LONGLONG value, int width)
{
    // The magnitude in unsigned arithmetic, so that LLONG_MIN has one.
    ULONGLONG magnitude = static_cast<ULONGLONG>(value);
    if (value < 0) {
        magnitude = 0 - magnitude;
        *out++ = '-';
        // The sign counts towards width: -5 at width 4 gives "-005".
        --width;
    }
    char digits[kDecimalMaxChars];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    for (; width > count; --width) *out++ = '0';
    while (count > 0) *out++ = digits[--count];
    return out;
}
