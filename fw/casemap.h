#pragma once
// Case mapping of Windows-1252 bytes, the same in both builds (the C library's
// toupper depends on the locale; Windows' CharUpperA on the ANSI code page).
// Letters: ASCII, 0xC0-0xDE <-> 0xE0-0xFE except 0xD7 (multiplication sign)
// and 0xF7 (division sign), 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E, 0x9F/0xFF.
// 0xDF (sharp s) and 0xB5 (micro sign) have no single-byte partner and stay.

unsigned char Cp1252ToUpper(unsigned char c);
unsigned char Cp1252ToLower(unsigned char c);
