/*
 * Tests the string-class conversions between the ANSI code page, UTF-8 and UTF-16, mostly by
 * converting there and back. The texts use characters for which CP1252 has a byte, except where
 * surrogate pairs or invalid input are the point. Unlike buffers with a length, these strings end
 * at the first NUL.
 */
#include "base/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned> Units(const CStringW& text)
{
    std::vector<unsigned> out;
    for (int i = 0; i < text.GetLength(); i++)
        out.push_back((unsigned)text[i]);
    return out;
}

CStringW Wide(std::initializer_list<unsigned> units)
{
    CStringW out;
    for (unsigned u : units)
        out += (WCHAR)u;
    return out;
}

TEST(CodePageConversion, AnsiAndUtf8)
{
    struct Case {
        const char* ansi;
        const char* utf8;
    } cases[] = {
        {"K\xF6ln", "K\xC3\xB6ln"},
        {"\xE4", "\xC3\xA4"},
        {"\x80 \x85 \x99", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2"},
        {"\xFF", "\xC3\xBF"},
        {"plain", "plain"},
    };
    // Each pair is checked in both directions, and once more through the variant that overwrites
    // its argument.
    for (const auto& c : cases) {
        EXPECT_STREQ(c.utf8, AnsiToUtf8(c.ansi).GetString()) << c.ansi;
        EXPECT_STREQ(c.ansi, Utf8ToAnsi(c.utf8).GetString()) << c.ansi;
        CString inPlace(c.utf8);
        Utf8ToAnsiInPlace(inPlace);
        EXPECT_STREQ(c.ansi, inPlace.GetString());
    }
}

TEST(CodePageConversion, AnsiAndWide)
{
    CStringW wide = AnsiToWide("a\x80\xE4\x9F");
    EXPECT_EQ((std::vector<unsigned>{'a', 0x20AC, 0xE4, 0x178}), Units(wide));
    EXPECT_STREQ("a\x80\xE4\x9F", WideToAnsi(wide).GetString());
}

TEST(CodePageConversion, Utf8AndWideBeyondTheBasicPlane)
{
    // U+1F600 needs two UTF-16 units, so the length is 3 for two characters.
    CStringW wide = Utf8ToWide("x\xF0\x9F\x98\x80");
    EXPECT_EQ((std::vector<unsigned>{'x', 0xD83D, 0xDE00}), Units(wide));
    EXPECT_STREQ("x\xF0\x9F\x98\x80", WideToUtf8(wide).GetString());
}

TEST(CodePageConversion, EveryAnsiByteSurvivesUtf8)
{
    CString all;
    // Starts at 1 because a NUL would cut the text short.
    for (int b = 1; b < 256; b++)
        all += (char)b;
    CString utf8 = AnsiToUtf8(all);
    // Bytes from 0x80 up take at least two bytes in UTF-8, so an equal length would mean that
    // nothing was converted.
    EXPECT_GT(utf8.GetLength(), all.GetLength());
    EXPECT_STREQ(all.GetString(), Utf8ToAnsi(utf8).GetString());
}

TEST(CodePageConversion, EmptyInputGivesEmptyResult)
{
    EXPECT_TRUE(AnsiToWide("").IsEmpty());
    EXPECT_TRUE(WideToAnsi(CStringW()).IsEmpty());
    EXPECT_TRUE(Utf8ToWide("").IsEmpty());
    EXPECT_TRUE(WideToUtf8(CStringW()).IsEmpty());
    EXPECT_TRUE(AnsiToUtf8("").IsEmpty());
    EXPECT_TRUE(Utf8ToAnsi("").IsEmpty());
}

TEST(CodePageConversion, ResultEndsAtFirstNul)
{
    // The explicit length keeps the NUL and the "b" in the string, yet just the "a" is converted.
    CString ansi("a\0b", 3);
    EXPECT_EQ(1, AnsiToWide(ansi).GetLength());
    EXPECT_EQ(1, Utf8ToWide(ansi).GetLength());
    EXPECT_STREQ("a", AnsiToUtf8(ansi).GetString());
    EXPECT_EQ(1, WideToAnsi(Wide({'a', 0, 'b'})).GetLength());
}

TEST(CodePageConversion, InvalidUtf8BecomesReplacementCharacter)
{
    // The invalid byte is replaced by U+FFFD and the text after it is kept.
    EXPECT_EQ((std::vector<unsigned>{'a', 0xFFFD, 'z'}), Units(Utf8ToWide("a\xFFz")));
}

}  // namespace
