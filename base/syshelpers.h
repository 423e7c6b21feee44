#pragma once
// Small text, number and colour helpers. All are reentrant and may be used
// from worker threads. Colours are COLORREF values (0x00BBGGRR).

#include "fw/cstring.h"
#include "fw/platform.h"

CString IntToString(int n);                                          // "%d"
CString FormatText(const char* format, ...) FW_PRINTF_FORMAT(1, 2);  // formatted text
CString CopyString(const CString& text);                             // an unchanged copy
int CountNewlines(const CString& text);                              // number of "\n"
CString MakeLinkMarkup(const CString& text);                         // "<link>%s</link>"

// The number at the end of a text ("Haus 12a" 12, "A10" 10): from the last
// digit leftwards over digits and blanks, at most 10 characters, then the
// first run of digits from there; 0 without digits.
int GetTrailingNumber(const CString& text);

CString GetDecimalSeparator();  // ","
// Hundredths as a decimal text: 5 "0,05", 12345 "123,45", -5 "-0,05".
CString FormatCents(int hundredths);
CString FormatPercent(int n);  // "75 %"
// Megabytes with at most two decimals, trailing zeros and separator dropped,
// then the translated unit: 1600000 "1,52 MB", 2097152 "2 MB".
CString FormatMegabytes(ULONGLONG bytes);

// Folds the German umlauts, sharp s and e-acute/grave to one plain letter
// each and keeps only 0-9, A-Z, a-z, "_", "-" and blank.
CString MakeIdentifier(const CString& text);

// Printable-ASCII form of a text: \t \n \r \" \' \\ and \xhh for the other
// control bytes, 127 and every byte from 128 on.
CString EscapeString(const CString& text);
// The inverse; also reads \xhh and three-digit octal \ooo, drops a
// backslash with any other character, and drops escapes that would give a
// NUL byte (a text cannot hold one).
CString UnescapeString(const CString& text);

// Rec. 709 luminance 0.2126 R + 0.7152 G + 0.0722 B of 0-255 channels,
// truncated.
int GetColorLuminance(COLORREF color);
// Each channel plus delta, clamped to 0-255.
COLORREF ShiftColor(COLORREF color, int delta);
// Lighter by delta when the luminance is below 161, else darker.
COLORREF ShadeColor(COLORREF color, int delta);
// White below luminance 151, else 0x141414.
COLORREF GetContrastTextColor(COLORREF background);
// Colour of line 0 .. height - 1 of a vertical two-colour gradient: per
// channel top + line * ((bottom - top) / height) truncated toward zero; the
// last line is exactly the bottom colour.
COLORREF GetGradientLineColor(COLORREF top, COLORREF bottom, int line, int height);
