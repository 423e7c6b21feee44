/*
 * Checks two in-place conversions of a CString: decimal character references into UTF-8 bytes, and
 * accented single-byte letters into plain ASCII. Decoder results are compared as hex dumps, since
 * the output can hold bytes that are not readable text in the source's code page.
 */
#include "base/textconv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const CString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < text.GetLength(); i++) {
        // Without the cast a byte from 0x80 up could be negative where char is signed, and c >> 4
        // would index before the digits.
        unsigned char c = (unsigned char)text[i];
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The result 1 is a flag and not a count: "&#127;&#128;" holds two references and still has to
// return 1.
std::string Decoded(const char* text)
{
    CString s(text);
    EXPECT_EQ(1, DecodeNumericEntities(s));
    return Hex(s);
}

TEST(DecodeNumericEntities, ReferencesBecomeUtf8)
{
    // The pairs 127/128, 2047/2048 and 65535/65536 sit on both sides of the steps where UTF-8
    // grows by a byte. For example 246 = 0xF6 splits into 00011 and 110110, giving C3 B6.
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"K&#246;ln", "4B C3 B6 6C 6E"},
        {"&#8482;", "E2 84 A2"},
        {"&#65;", "41"},
        {"&#127;&#128;", "7F C2 80"},
        {"&#2047;&#2048;", "DF BF E0 A0 80"},
        {"&#65535;&#65536;", "EF BF BF F0 90 80 80"},
        {"&#128512;", "F0 9F 98 80"},
        {"&#1114111;", "F4 8F BF BF"},
        // atol rules: leading blanks and a plus sign are read, trailing junk
        // up to the ";" is consumed.
        {"&# 65;", "41"},
        {"&#+65;", "41"},
        {"&#65abc;z", "41 7A"},
        // Without a ";" the number runs to the end of the text.
        {"&#65", "41"},
        {"&#65 x", "41"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hex, Decoded(c.text)) << c.text;
}

TEST(DecodeNumericEntities, NumbersWithoutACharacterBecomeQuestionMarks)
{
    // 55296 to 57343 is the surrogate range, and 1114112 is one past the last code point.
    // 4294967361 is 2^32 + 65, so a number cut to 32 bits would wrongly come out as "A". Hex
    // references are not read.
    struct Case {
        const char* text;
        const char* hex;
    } cases[] = {
        {"a&#0;b", "61 3F 62"},
        {"&#;", "3F"},
        {"&#", "3F"},
        {"&&#", "26 3F"},
        {"&#x41;", "3F"},
        {"&#-65;", "3F"},
        {"&#55296;", "3F"},
        {"&#57343;", "3F"},
        {"&#1114112;", "3F"},
        {"&#99999999999999999999999;", "3F"},
        {"&#4294967361;", "3F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hex, Decoded(c.text)) << c.text;
}

TEST(DecodeNumericEntities, OtherTextIsCopied)
{
    // An ampersand without "#" starts no reference, and a lone byte 0xFC is passed through without
    // becoming UTF-8.
    for (const char* text : {"", "a & b", "&amp;", "&", "x&", "# 5", "M\xFCller"}) {
        CString s(text);
        DecodeNumericEntities(s);
        EXPECT_STREQ(text, s.GetString());
    }
}

TEST(TransliterateToAscii, FoldsTheTableLetters)
{
    // Umlauts and sharp s become two letters, so the text can grow; a capital umlaut gives two
    // capitals.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"M\xFCller", "Mueller"},
        {"\xD1"
         "and\xFA",
         "Nandu"},
        {"Stra\xDF"
         "e",
         "Strasse"},
        {"\xC4\xD6\xDC\xDF\xE4\xF6\xFC", "AEOEUEssaeoeue"},
        {"\xC1\xC9\xCD\xD3\xDA\xE1\xE9\xED\xF3\xFA", "AEIOUaeiou"},
        {"\xC8\xC2\xE8\xE2\xD1\xF1", "EAeaNn"},
        // Letters outside the table stay as they are.
        {"Fran\xE7ois \x80 \xEA", "Fran\xE7ois \x80 \xEA"},
        {"plain ASCII", "plain ASCII"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CString s(c.text);
        TransliterateToAscii(s);
        EXPECT_STREQ(c.expected, s.GetString()) << c.text;
    }
}

}  // namespace
