/*
 * Converts between Windows-1252, UTF-16 and UTF-8 with a table and bit arithmetic, without
 * platform calls. UTF-8 input passes through ClassifyLead and AppendUtf16; UTF-16 input has its
 * surrogate pairs joined before AppendUtf8 writes the bytes. Buffers are taken by length, so an
 * embedded NUL is converted like other characters, and bad input gives a substitute character
 * instead of an error.
 */
#include "base/charcodec.h"

namespace {

// Indexed by byte minus 0x80. Bytes outside 0x80-0x9F equal their UTF-16 unit and need no entry.
const WCHAR kCp1252High[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

const WCHAR kReplacement = 0xFFFD;

inline bool IsHighSurrogate(DWORD ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
inline bool IsLowSurrogate(DWORD ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }
inline bool IsContinuation(BYTE ch) { return (ch & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts (0 for a byte that cannot lead)
// and the allowed range of the second byte, which rules out overlong forms,
// surrogates and values above U+10FFFF.
struct Utf8Lead {
    int length;
    BYTE secondLow;
    BYTE secondHigh;
};

Utf8Lead ClassifyLead(BYTE ch)
{
    if (ch >= 0xC2 && ch <= 0xDF) return {2, 0x80, 0xBF};
    if (ch == 0xE0) return {3, 0xA0, 0xBF};
    // Must stand before the general 0xE1-0xEF test, which would let ED A0 80 through as the
    // surrogate U+D800.
    if (ch == 0xED) return {3, 0x80, 0x9F};
    if (ch >= 0xE1 && ch <= 0xEF) return {3, 0x80, 0xBF};
    if (ch == 0xF0) return {4, 0x90, 0xBF};
    if (ch >= 0xF1 && ch <= 0xF3) return {4, 0x80, 0xBF};
    if (ch == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void AppendUtf16(WideBuffer& out, DWORD codePoint)
{
    // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200
    // give DE00.
    if (codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out += (WCHAR)(0xD800 + (codePoint >> 10));
        out += (WCHAR)(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += (WCHAR)codePoint;
    }
}

}  // namespace

WCHAR Cp1252ToWideChar(BYTE ch)
{
    if (ch >= 0x80 && ch < 0xA0)
        return kCp1252High[ch - 0x80];
    return (WCHAR)ch;
}

int WideCharToCp1252(WCHAR ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return (int)ch;
    // The table position gives the byte back: 0x20AC is entry 0, so it becomes 0x80. The unit 0x80
    // itself is in no entry and gives -1.
    for (int i = 0; i < 32; i++) {
        if (kCp1252High[i] == ch)
            return 0x80 + i;
    }
    return -1;
}

WideBuffer Cp1252ToWide(const char* text, size_t length)
{
    WideBuffer out;
    out.reserve(length);
    for (size_t i = 0; i < length; i++)
        out += Cp1252ToWideChar((BYTE)text[i]);
    return out;
}

std::string WideToCp1252(const WCHAR* text, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; i++) {
        int ch = WideCharToCp1252(text[i]);
        out += ch >= 0 ? (char)ch : '?';
    }
    return out;
}

WideBuffer Utf8ToWide16(const char* text, size_t length)
{
    const BYTE* in = reinterpret_cast<const BYTE*>(text);
    WideBuffer out;
    // A sequence never yields more units than it has bytes, so this reservation is enough.
    out.reserve(length);
    size_t i = 0;
    while (i < length) {
        BYTE lead = in[i];
        if (lead < 0x80) {
            out += (WCHAR)lead;
            i++;
            continue;
        }
        Utf8Lead kind = ClassifyLead(lead);
        if (kind.length == 0) {
            out += kReplacement;
            i++;
            continue;
        }
        // Take bytes while they can continue the sequence; a shortfall is one
        // ill-formed subsequence, and the byte that broke it is read anew.
        DWORD codePoint = lead & (0xFF >> (kind.length + 1));
        // Counts the lead byte too, since it is also the distance to advance afterwards.
        int taken = 1;
        while (taken < kind.length && i + taken < length) {
            BYTE next = in[i + taken];
            // Only the second byte has a narrowed range; later ones need just the continuation
            // bits.
            bool ok = taken == 1 ? (next >= kind.secondLow && next <= kind.secondHigh)
                                 : IsContinuation(next);
            if (!ok)
                break;
            codePoint = (codePoint << 6) | (next & 0x3F);
            taken++;
        }
        if (taken == kind.length)
            AppendUtf16(out, codePoint);
        else
            out += kReplacement;
        // For E2 82 41 the loop stops with taken at 2: one U+FFFD is written and 41 is read next
        // as "A".
        i += taken;
    }
    return out;
}

void AppendUtf8(std::string& out, DWORD codePoint)
{
    // U+20AC takes the three-byte branch and gives E2 82 AC.
    if (codePoint < 0x80) {
        out += (char)codePoint;
    } else if (codePoint < 0x800) {
        out += (char)(0xC0 | (codePoint >> 6));
        out += (char)(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += (char)(0xE0 | (codePoint >> 12));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    } else {
        out += (char)(0xF0 | (codePoint >> 18));
        out += (char)(0x80 | ((codePoint >> 12) & 0x3F));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    }
}

std::string Wide16ToUtf8(const WCHAR* text, size_t length)
{
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; i++) {
        DWORD ch = text[i];
        if (IsHighSurrogate(ch) && i + 1 < length && IsLowSurrogate(text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i consumes the
            // low half.
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i++;
        } else if (IsHighSurrogate(ch) || IsLowSurrogate(ch)) {
            // Only this unit is replaced; the one after it is still read on its own.
            ch = kReplacement;
        }
        AppendUtf8(out, ch);
    }
    return out;
}
