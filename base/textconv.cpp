/*
 * Three independent rewrites of byte strings that share no state. Two walk the bytes, build the
 * result in a std::string and assign it back to the caller's text; the third swaps single bytes in
 * a copy. Decoded entities come out as UTF-8 while the letter table is keyed by Windows-1252
 * bytes, so a text that goes through both must be converted to ANSI in between.
 */
#include "base/textconv.h"

#include <cctype>
#include <string>

#include "base/charcodec.h"

namespace {

// atol's reading of a number: leading white space, a sign, decimal digits.
// Values past U+10FFFF stop counting, so an overflowing number stays invalid.
long ReadEntityNumber(const char* p, const char* end)
{
    const long kTooLarge = 0x110000;
    while (p < end && isspace((unsigned char)*p))
        p++;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        p++;
    }
    long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value never passes 11141119 and cannot overflow a 32-bit
        // long. The sign no longer matters here, as either result is rejected.
        if (value >= kTooLarge)
            return kTooLarge;
    }
    return negative ? -value : value;
}

bool IsEncodableCodePoint(long n)
{
    return n > 0 && n <= 0x10FFFF && !(n >= 0xD800 && n <= 0xDFFF);
}

}  // namespace

int DecodeNumericEntities(CString& text)
{
    const char* p = text.GetString();
    const char* end = p + text.GetLength();
    std::string out;
    out.reserve(end - p);
    while (p < end) {
        // A lone "&", or a named entity such as "&amp;", is copied unchanged.
        if (p[0] != '&' || p + 1 >= end || p[1] != '#') {
            out += *p++;
            continue;
        }
        const char* number = p + 2;
        const char* stop = number;
        while (stop < end && *stop != ';')
            stop++;
        long n = ReadEntityNumber(number, stop);
        // "&#228;" gives the two bytes C3 A4. "&#x41;" gives "?", because reading stops at the "x"
        // with value 0.
        if (IsEncodableCodePoint(n))
            AppendUtf8(out, (DWORD)n);
        else
            out += '?';
        p = stop < end ? stop + 1 : end;
    }
    text = CString(out.data(), (int)out.size());
    return 1;
}

namespace {

struct Transliteration {
    unsigned char letter;
    const char* replacement;
};

const Transliteration kTransliterations[] = {
    {0xC4, "AE"},
    {0xD6, "OE"},
    {0xDC, "UE"},
    {0xDF, "ss"},
    {0xE4, "ae"},
    {0xF6, "oe"},
    {0xFC, "ue"},
    {0xC1, "A"},
    {0xC9, "E"},
    {0xCD, "I"},
    {0xD3, "O"},
    {0xDA, "U"},
    {0xE1, "a"},
    {0xE9, "e"},
    {0xED, "i"},
    {0xF3, "o"},
    {0xFA, "u"},
    {0xC8, "E"},
    {0xC2, "A"},
    {0xE8, "e"},
    {0xE2, "a"},
    {0xD1, "N"},
    {0xF1, "n"},
};

// Null means the byte has no entry; the caller then keeps it, so a result can still hold bytes
// from 0x80 on.
const char* FindTransliteration(unsigned char ch)
{
    for (const Transliteration& t : kTransliterations) {
        if (t.letter == ch)
            return t.replacement;
    }
    return nullptr;
}

}  // namespace

void TransliterateToAscii(CString& text)
{
    const char* p = text.GetString();
    int length = text.GetLength();
    bool plain = true;
    for (int i = 0; i < length && plain; i++)
        plain = (unsigned char)p[i] < 0x80;
    if (plain)
        return;

    std::string out;
    // Two-letter replacements make the text longer: "Größe" grows from 5 to 7 bytes as "Groesse".
    // The extra 8 only spares a reallocation.
    out.reserve(length + 8);
    for (int i = 0; i < length; i++) {
        const char* replacement = FindTransliteration((unsigned char)p[i]);
        if (replacement != nullptr)
            out += replacement;
        else
            out += p[i];
    }
    text = CString(out.data(), (int)out.size());
}

CString EscapeMarkupText(const CString& text)
{
    CString out = text;
    out.Replace('<', '\x8B');
    out.Replace('>', '\x9B');
    return out;
}
