#pragma once
// Conversions between the ANSI code page, UTF-8 and UTF-16. An empty input,
// or one the converter refuses, gives an empty result, and a result ends at
// its first NUL. The win build hands them to MultiByteToWideChar /
// WideCharToMultiByte (flags 0); natively the ANSI code page is Windows-1252
// and base/charcodec.h converts.

#include "fw/cstring.h"

CStringW AnsiToWide(const CString& text);
CString WideToAnsi(const CStringW& text);
CStringW Utf8ToWide(const CString& text);
CString WideToUtf8(const CStringW& text);
CString AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(const CString& text);
void Utf8ToAnsiInPlace(CString& text);
