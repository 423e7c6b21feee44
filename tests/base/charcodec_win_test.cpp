// Our code-page tables and codecs against the platform converter.

#include "base/charcodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned> Units(const WideBuffer& text)
{
    return std::vector<unsigned>(text.begin(), text.end());
}

std::vector<unsigned> Bytes(const std::string& text)
{
    std::vector<unsigned> out;
    for (char c : text)
        out.push_back((unsigned char)c);
    return out;
}

// Converts in two calls, the first asking only for the size. The explicit length makes a NUL plain
// data and adds no terminator to the result. An empty result skips the second call.
WideBuffer PlatformToWide(UINT codePage, const std::string& bytes)
{
    int n = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), nullptr, 0);
    WideBuffer out(n, 0);
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

std::string PlatformFromWide(UINT codePage, const WideBuffer& wide)
{
    // The last two arguments must be null for CP_UTF8, or the call fails; for 1252 a null default
    // character selects the system's own. With flags 0 the platform may pick a similar letter.
    int n = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, 0);
    if (n > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &out[0], n, nullptr, nullptr);
    return out;
}

TEST(Cp1252AgainstPlatform, AnsiCodePageIs1252)
{
    // The tests below name code page 1252 themselves; this one covers calls that rely on the
    // system's ANSI code page.
    EXPECT_EQ(1252u, GetACP());
}

TEST(Cp1252AgainstPlatform, EveryByteMapsAsThePlatformMapsIt)
{
    for (int b = 0; b < 256; b++) {
        std::string byte(1, (char)b);
        WideBuffer platform = PlatformToWide(1252, byte);
        // Stops the test before platform[0] is read from an empty result.
        ASSERT_EQ(1u, platform.size()) << std::hex << b;
        EXPECT_EQ((unsigned)platform[0], (unsigned)Cp1252ToWideChar((BYTE)b)) << std::hex << b;
    }
}

TEST(Cp1252AgainstPlatform, EveryMappedCharacterMapsBack)
{
    for (int b = 0; b < 256; b++) {
        // The input comes from our own table, so each unit tested is known to have a byte.
        WideBuffer unit(1, Cp1252ToWideChar((BYTE)b));
        std::string platform = PlatformFromWide(1252, unit);
        ASSERT_EQ(1u, platform.size()) << std::hex << b;
        // A refusal, -1, turns into 0xFFFFFFFF here and can equal no byte, so it fails the test.
        EXPECT_EQ((unsigned char)platform[0], (unsigned)WideCharToCp1252(unit[0])) << std::hex << b;
    }
}

// Units without a best-fit letter; those with one (U+0100 -> "A") differ by
// design.
TEST(Cp1252AgainstPlatform, UnmappableUnitsBecomeQuestionMarks)
{
    // Replacement goes by unit, not by character: the surrogate pair between "a" and "b" gives two
    // question marks.
    const std::vector<WideBuffer> cases = {
        {0x20AD},
        {'a', 0xD83D, 0xDE00, 'b'},
        {0xDC00},
    };
    for (const WideBuffer& wide : cases)
        EXPECT_EQ(Bytes(PlatformFromWide(1252, wide)), Bytes(WideToCp1252(wide.data(), wide.size())));
}

// Overlong three- and four-byte forms, encoded surrogates and values above
// U+10FFFF are left out: Wine 8 gives fewer U+FFFD for them (E0 80 80 -> 2,
// ED A0 80 -> 2, F4 90 80 80 -> 3) than our one per maximal ill-formed
// subsequence.
TEST(Utf8AgainstPlatform, DecodesLikeThePlatform)
{
    // Covers stray and truncated sequences and bytes that cannot start one. The split literal
    // keeps "A" from being read as part of the hex escape.
    const char* cases[] = {
        "plain ASCII",
        "K\xC3\xB6ln \xE2\x82\xAC \xF0\x9F\x98\x80",
        "a\x80z",
        "\xC0\x80",
        "\xC1\xBF",
        "\xF5\x80",
        "\xFF\xFE",
        "x\xC3",
        "\xE2\x82"
        "A",
        "\xF0\x9F\x98",
        "\xC3\xC3\xA4",
    };
    for (const char* bytes : cases) {
        std::string text(bytes);
        EXPECT_EQ(Units(PlatformToWide(CP_UTF8, text)), Units(Utf8ToWide16(text.data(), text.size())))
            << text;
    }
}

TEST(Utf8AgainstPlatform, EncodesLikeThePlatform)
{
    // The last three cases hold a lone surrogate, for which both sides must write U+FFFD.
    const std::vector<WideBuffer> cases = {
        {'A', 0xE4, 0x20AC},
        {0x7FF, 0x800, 0xFFFF},
        {0xD83D, 0xDE00},
        {'a', 0xD800},
        {0xD800, 'b'},
        {0xDC00, 'c'},
    };
    for (const WideBuffer& wide : cases)
        EXPECT_EQ(Bytes(PlatformFromWide(CP_UTF8, wide)), Bytes(Wide16ToUtf8(wide.data(), wide.size())))
            << Units(wide).size();
}

}  // namespace
