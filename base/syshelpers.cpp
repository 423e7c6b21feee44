/*
 * Small helpers without shared state: number and size texts with a decimal comma, escaping and
 * unescaping, reduction of texts to plain characters, and colour arithmetic. EscapeString and
 * UnescapeString are a pair, so the forms written by one must stay readable by the other.
 * ShadeColor and GetContrastTextColor share one integer luminance, which decides between
 * lightening and darkening and between white and dark text.
 */
#include "base/syshelpers.h"

#include <algorithm>
#include <cstdarg>

#include "base/basetexts.h"
#include "base/numparse.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The leading digits of text[0 .. count) in base, like strtol without its
// white space and sign.
int ReadDigits(const char* text, int count, int base)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        int digit = HexValue(text[i]);
        // Also ends at a digit too large for the base, such as 8 in octal.
        if (digit < 0 || digit >= base) break;
        value = value * base + digit;
    }
    return value;
}

// Saturates instead of wrapping: 260 gives 255, not 4.
BYTE ClampChannel(int value) { return static_cast<BYTE>(std::clamp(value, 0, 255)); }

}  // namespace

CString IntToString(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

CString FormatText(const char* format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return text;
}

CString CopyString(const CString& text) { return text; }

int CountNewlines(const CString& text)
{
    int count = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') ++count;
    }
    return count;
}

CString MakeLinkMarkup(const CString& text) { return "<link>" + text + "</link>"; }

int GetTrailingNumber(const CString& text)
{
    const char* s = text;
    int i = text.GetLength() - 1;
    while (i >= 0 && !IsDigit(s[i])) --i;
    if (i < 0) return 0;
    // Walks back over at most 10 digits and blanks; i ends one before the run. "Room 12 a" leaves
    // " 12 a", read as 12. A minus sign ends the run, so the result is not negative.
    for (int scanned = 0; i >= 0 && scanned < 10 && (IsDigit(s[i]) || s[i] == ' '); --i) ++scanned;
    return ParseIntPrefix(i < 0 ? s : s + i + 1);
}

CString GetDecimalSeparator() { return ","; }

CString FormatCents(int hundredths)
{
    CString text;
    // At least three digits, so that one stands before the comma: 5 gives "0,05". The sign takes a
    // place of its own, so -5 needs width 4 for "-0,05".
    text.Format(hundredths >= 0 ? "%03d" : "%04d", hundredths);
    text.Insert(text.GetLength() - 2, GetDecimalSeparator());
    return text;
}

CString FormatPercent(int n)
{
    CString text;
    text.Format("%d %s", n, "%");
    return text;
}

CString FormatMegabytes(ULONGLONG bytes)
{
    // 64-bit throughout: sizes of 4 TB and more keep their value.
    ULONGLONG kilobytes = bytes >> 10;
    ULONGLONG hundredths = static_cast<ULONGLONG>(static_cast<double>(kilobytes) / 1024.0 * 100.0);
    CString text;
    text.Format("%03llu", static_cast<unsigned long long>(hundredths));
    text.Insert(text.GetLength() - 2, GetDecimalSeparator());
    // Zeros go first, then a bare comma: "1,50" becomes "1,5" and "2,00" becomes "2". The comma
    // stops the first trim, so "10,00" keeps its 10.
    text.TrimRight('0');
    text.TrimRight(',');
    return text + " " + LoadBaseText(IDS_UNIT_MEGABYTES);
}

CString MakeIdentifier(const CString& text)
{
    CString result;
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        // Windows-1252 codes of the German umlauts, sharp s and accented e.
        case 0xE4: c = 'a'; break;
        case 0xF6: c = 'o'; break;
        case 0xFC: c = 'u'; break;
        case 0xDF: c = 's'; break;
        case 0xC4: c = 'A'; break;
        case 0xD6: c = 'O'; break;
        case 0xDC: c = 'U'; break;
        case 0xE9:
        case 0xE8: c = 'e'; break;
        default: break;
        }
        // Other characters are dropped: "Size (cm)" gives "Size cm".
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
            c == '-' || c == ' ') {
            result.AppendChar(static_cast<char>(c));
        }
    }
    return result;
}

CString EscapeString(const CString& text)
{
    static const char kHex[] = "0123456789abcdef";
    CString result;
    result.Preallocate(text.GetLength() * 2);
    for (const char* p = text; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        switch (c) {
        case '\t': result += "\\t"; continue;
        case '\n': result += "\\n"; continue;
        case '\r': result += "\\r"; continue;
        case '"': result += "\\\""; continue;
        case '\'': result += "\\'"; continue;
        case '\\': result += "\\\\"; continue;
        default: break;
        }
        // Two digits without exception, because UnescapeString reads exactly two after the x.
        if (c < 32 || c >= 127) {
            result += "\\x";
            result.AppendChar(kHex[c >> 4]);
            result.AppendChar(kHex[c & 15]);
        } else {
            result.AppendChar(static_cast<char>(c));
        }
    }
    return result;
}

CString UnescapeString(const CString& text)
{
    CString result;
    const char* s = text;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == length) {
            result.AppendChar(s[i]);
            continue;
        }
        char c = s[++i];
        int remaining = length - i - 1;
        switch (c) {
        case '"':
        case '\'':
        case '\\': result.AppendChar(c); continue;
        case 'n': result.AppendChar('\n'); continue;
        case 'r': result.AppendChar('\r'); continue;
        case 't': result.AppendChar('\t'); continue;
        default: break;
        }
        int value = 0;
        if (c == 'x') {
            // Too short: the backslash and x are dropped, and a character after them is read as
            // usual.
            if (remaining < 2) continue;
            value = ReadDigits(s + i + 1, 2, 16);
            i += 2;
        } else if (IsDigit(c)) {
            if (remaining < 2) continue;
            // c is itself the first octal digit: "\101" gives 65.
            value = ReadDigits(s + i, 3, 8);
            i += 2;
        } else {
            // An unknown escape vanishes together with its character.
            continue;
        }
        // A zero byte would end the text for loops that run to the NUL, so it is dropped; octal
        // 400 is 256 and counts as zero too.
        if ((value & 0xFF) != 0) result.AppendChar(static_cast<char>(value & 0xFF));
    }
    return result;
}

// The weights sum to 10000, so the result stays within 0 to 255.
int GetColorLuminance(COLORREF color)
{
    // Exact integer arithmetic: grey g gives g, white 255 (the floating forms
    // are off by one at some values).
    return (2126 * GetRValue(color) + 7152 * GetGValue(color) + 722 * GetBValue(color)) / 10000;
}

COLORREF ShiftColor(COLORREF color, int delta)
{
    return RGB(ClampChannel(GetRValue(color) + delta), ClampChannel(GetGValue(color) + delta),
               ClampChannel(GetBValue(color) + delta));
}

COLORREF ShadeColor(COLORREF color, int delta)
{
    // With a positive delta dark colours get lighter and light ones darker.
    return ShiftColor(color, GetColorLuminance(color) < 161 ? delta : -delta);
}

COLORREF GetContrastTextColor(COLORREF background)
{
    return GetColorLuminance(background) < 151 ? RGB(255, 255, 255) : RGB(0x14, 0x14, 0x14);
}

COLORREF GetGradientLineColor(COLORREF top, COLORREF bottom, int line, int height)
{
    // Also keeps height 0 from the division below; the last line gets bottom exactly.
    if (height <= 0 || line >= height - 1) return bottom;
    auto channel = [line, height](int from, int to) {
        double step = static_cast<double>(to - from) / height;
        return ClampChannel(from + static_cast<int>(line * step));
    };
    return RGB(channel(GetRValue(top), GetRValue(bottom)), channel(GetGValue(top), GetGValue(bottom)),
               channel(GetBValue(top), GetBValue(bottom)));
}
