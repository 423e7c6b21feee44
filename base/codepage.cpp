/*
 * Converts between ANSI and UTF-8 by way of UTF-16 in both directions.
 */
#include "base/codepage.h"

CString AnsiToUtf8(const CString& text)
{
    return WideToUtf8(AnsiToWide(text));
}

CString Utf8ToAnsi(const CString& text)
{
    return WideToAnsi(Utf8ToWide(text));
}

void Utf8ToAnsiInPlace(CString& text)
{
    text = Utf8ToAnsi(text);
}
