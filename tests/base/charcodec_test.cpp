/*
 * Pins down the conversions between CP1252 bytes, UTF-16 units and UTF-8 bytes against fixed
 * tables and round trips. Input that has no counterpart is the main subject: it becomes "?" in
 * CP1252 and U+FFFD in Unicode, and the tests fix how many replacements appear. The helpers turn
 * buffers into lists of unsigned numbers, so that a mismatch shows code values. Lengths are passed
 * explicitly, which lets a NUL be ordinary data.
 */
#include "base/charcodec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<unsigned> Units(const WideBuffer& text)
{
    return std::vector<unsigned>(text.begin(), text.end());
}

WideBuffer Wide(std::initializer_list<unsigned> units)
{
    WideBuffer out;
    for (unsigned u : units)
        out += (WCHAR)u;
    return out;
}

std::vector<unsigned> Bytes(const std::string& text)
{
    std::vector<unsigned> out;
    // Without the cast a byte such as 0xC3 could be sign-extended to a huge number where char is
    // signed.
    for (char c : text)
        out.push_back((unsigned char)c);
    return out;
}

WideBuffer DecodeUtf8(const std::string& bytes)
{
    return Utf8ToWide16(bytes.data(), bytes.size());
}

std::string EncodeUtf8(const WideBuffer& text)
{
    return Wide16ToUtf8(text.data(), text.size());
}

TEST(Cp1252Table, MapsTheHighBlockAndKeepsLatin1)
{
    // The bytes 81, 8D, 8F, 90 and 9D have no character in CP1252 and map to the control code of
    // the same number. From A0 up the code page equals Latin-1.
    struct Case {
        unsigned byte, unit;
    } cases[] = {
        {0x00, 0x0000},
        {0x41, 0x0041},
        {0x7F, 0x007F},
        {0x80, 0x20AC},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x8E, 0x017D},
        {0x96, 0x2013},
        {0x99, 0x2122},
        {0x9F, 0x0178},
        {0x81, 0x0081},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x9D, 0x009D},
        {0xA0, 0x00A0},
        {0xC4, 0x00C4},
        {0xDF, 0x00DF},
        {0xFF, 0x00FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.unit, (unsigned)Cp1252ToWideChar((BYTE)c.byte)) << std::hex << c.byte;
}

TEST(Cp1252Table, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; b++)
        EXPECT_EQ(b, WideCharToCp1252(Cp1252ToWideChar((BYTE)b))) << std::hex << b;
}

TEST(Cp1252Table, CharactersOutsideTheCodePageAreRefused)
{
    // U+0080, U+0082 and U+009F are refused because those bytes stand for other characters: byte
    // 80 is the euro sign, U+20AC. U+0179 and U+20AD lie directly beside mapped characters and
    // would catch a range check that is one too wide.
    for (unsigned unit : {0x0080u, 0x0082u, 0x009Fu, 0x0100u, 0x0178u + 1, 0x20ADu, 0xFFFDu, 0xD800u})
        EXPECT_EQ(-1, WideCharToCp1252((WCHAR)unit)) << std::hex << unit;
}

TEST(Cp1252Buffers, ConvertWholeBuffersIncludingNul)
{
    // The length of 4 counts the NUL in the middle but not the terminating one.
    const char bytes[] = "a\x80\0\xE4";
    EXPECT_EQ(Units(Wide({'a', 0x20AC, 0, 0xE4})), Units(Cp1252ToWide(bytes, 4)));

    WideBuffer wide = Wide({'K', 0xF6, 0x20AC, 0x0100, 0xD83D, 0xDE00, 0xDC00, 'x'});
    // Unmappable: U+0100, both units of the pair, the lone low surrogate.
    EXPECT_EQ("K\xF6\x80????x", WideToCp1252(wide.data(), wide.size()));
}

TEST(Utf8Decode, WellFormedSequences)
{
    // The cases sit on the edges of each sequence length, on both sides of the surrogate range,
    // and at U+10FFFF, the highest code point.
    struct Case {
        const char* bytes;
        std::vector<unsigned> units;
    } cases[] = {
        {"A", {'A'}},
        {"\x7F", {0x7F}},
        {"\xC2\x80", {0x80}},
        {"\xC3\xA4", {0xE4}},
        {"\xDF\xBF", {0x7FF}},
        {"\xE0\xA0\x80", {0x800}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xED\x9F\xBF", {0xD7FF}},
        {"\xEE\x80\x80", {0xE000}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xF0\x90\x80\x80", {0xD800, 0xDC00}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.units, Units(DecodeUtf8(c.bytes))) << c.bytes;
}

TEST(Utf8Decode, EachIllFormedSubsequenceBecomesOneReplacement)
{
    // One replacement stands for the longest start of a valid sequence. E2 82 at the end could
    // still have become a character, so it gives one. After E0 only A0 to BF may follow, so in E0
    // 80 80 the lead stands alone and each 80 is stray: three.
    const unsigned R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<unsigned> units;
    } cases[] = {
        {"stray continuation", "a\x80z", {'a', R, 'z'}},
        {"two stray continuations", "\x80\xBF", {R, R}},
        {"overlong lead C0", "\xC0\x80", {R, R}},
        {"overlong lead C1", "\xC1\xBF", {R, R}},
        {"overlong three-byte", "\xE0\x80\x80", {R, R, R}},
        {"overlong four-byte", "\xF0\x80\x80\x80", {R, R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead F5", "\xF5\x80", {R, R}},
        {"byte FF", "\xFF", {R}},
        {"truncated two-byte at end", "x\xC3", {'x', R}},
        {"truncated three-byte at end", "\xE2\x82", {R}},
        {"truncated four-byte at end", "\xF0\x9F\x98", {R}},
        {"truncated before ASCII", "\xE2\x82"
                                   "A",
         {R, 'A'}},
        {"truncated before a new lead", "\xC3\xC3\xA4", {R, 0xE4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.units, Units(DecodeUtf8(c.bytes))) << c.name;
}

TEST(Utf8Decode, KeepsEmbeddedNul)
{
    // Calls the decoder directly, since a std::string made from the bare literal would end at the
    // NUL.
    EXPECT_EQ(Units(Wide({'a', 0, 'b'})), Units(Utf8ToWide16("a\0b", 3)));
}

TEST(Utf8Encode, CodePointsAndSurrogates)
{
    // A pair is joined into one code point: D83D DE00 is 10000 + (3D << 10) + 200 = 1F600 in hex,
    // written as F0 9F 98 80. A surrogate without its partner becomes EF BF BD, the UTF-8 form of
    // U+FFFD; in a reversed pair this happens twice.
    struct Case {
        const char* name;
        WideBuffer wide;
        std::string bytes;
    } cases[] = {
        {"ascii", Wide({'A', 0x7F}), "A\x7F"},
        {"two-byte bounds", Wide({0x80, 0x7FF}), "\xC2\x80\xDF\xBF"},
        {"three-byte bounds", Wide({0x800, 0xFFFF}), "\xE0\xA0\x80\xEF\xBF\xBF"},
        {"pair", Wide({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80"},
        {"highest pair", Wide({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},
        {"lone high at end", Wide({'a', 0xD800}), "a\xEF\xBF\xBD"},
        {"lone high before ASCII", Wide({0xD800, 'b'}), "\xEF\xBF\xBD"
                                                        "b"},
        {"lone low", Wide({0xDC00, 'c'}), "\xEF\xBF\xBD"
                                          "c"},
        {"reversed pair", Wide({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(c.bytes), Bytes(EncodeUtf8(c.wide))) << c.name;
}

TEST(Utf8RoundTrip, EveryScalarValueSurvives)
{
    WideBuffer all;
    for (unsigned cp = 1; cp < 0x10000; cp++) {
        // Surrogate values are left out because on their own they would decode to U+FFFD and break
        // the comparison.
        if (cp < 0xD800 || cp > 0xDFFF)
            all += (WCHAR)cp;
    }
    // Samples the planes above U+FFFF with 17 pairs; the low half varies along with the high one.
    for (unsigned high = 0xD800; high <= 0xDBFF; high += 0x3F)
        all += Wide({high, 0xDC00 + (high & 0x3FF)});
    EXPECT_TRUE(DecodeUtf8(EncodeUtf8(all)) == all);
}

TEST(Utf8Append, WritesTheShortestForm)
{
    struct Case {
        DWORD cp;
        std::string bytes;
    } cases[] = {
        {0x41, "A"},
        {0xF6, "\xC3\xB6"},
        {0x2122, "\xE2\x84\xA2"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // The leading "x" shows that the function appends and keeps what is already there.
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(Bytes("x" + c.bytes), Bytes(out)) << std::hex << c.cp;
    }
}

}  // namespace
