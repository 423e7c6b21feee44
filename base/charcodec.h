#pragma once
// Windows-1252 table and UTF-8 / UTF-16 codecs over raw buffers. The native
// build converts with these; the win build compiles them too so the tests can
// check them against the platform converter.

#include <cstddef>
#include <string>

#include "fw/platform.h"

typedef std::basic_string<WCHAR> WideBuffer;

// UTF-16 unit of a Windows-1252 byte. The five bytes the code page leaves
// undefined (81 8D 8F 90 9D) map to the C1 controls of the same value, as
// the platform converter does.
WCHAR Cp1252ToWideChar(BYTE ch);
// Windows-1252 byte of a UTF-16 unit, or -1 when the code page lacks it.
int WideCharToCp1252(WCHAR ch);

WideBuffer Cp1252ToWide(const char* text, size_t length);
// Units the code page lacks become '?', one per unit (a surrogate pair gives
// two), as the platform converter does.
std::string WideToCp1252(const WCHAR* text, size_t length);

// Each maximal ill-formed subsequence (overlong forms, surrogates, values
// above U+10FFFF, truncated sequences, stray continuation bytes) becomes one
// U+FFFD; code points above U+FFFF become surrogate pairs.
WideBuffer Utf8ToWide16(const char* text, size_t length);
// A surrogate without its partner becomes U+FFFD.
std::string Wide16ToUtf8(const WCHAR* text, size_t length);

// Appends the UTF-8 form of a code point up to U+10FFFF (no check for
// surrogates; callers decide what they accept).
void AppendUtf8(std::string& out, DWORD codePoint);
