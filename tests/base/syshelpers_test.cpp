/*
 * Feeds fixed inputs to free helper functions for number formatting, text clean-up, escaping and
 * colour arithmetic, and compares the exact results. The table-driven tests stream the input into
 * the failure message, so a failing row can be identified. EscapeString and UnescapeString are
 * also run as a pair, where the second must restore what the first was given.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/syshelpers.h"
#include "tests/base/base_fixtures.h"

namespace {

TEST(SysHelpersTest, SmallTexts)
{
    EXPECT_EQ("-42", std::string(IntToString(-42)));
    EXPECT_EQ("a-7", std::string(FormatText("%s-%d", "a", 7)));
    // Only the three \n count; the \r at the end does not.
    EXPECT_EQ(3, CountNewlines("a\nb\n\nc\r"));
    EXPECT_EQ("<link>x</link>", std::string(MakeLinkMarkup("x")));
    EXPECT_EQ("75 %", std::string(FormatPercent(75)));
    EXPECT_EQ(",", std::string(GetDecimalSeparator()));
}

TEST(SysHelpersTest, TrailingNumber)
{
    // The expected values fit a scan of the last ten characters for their first number. "17
    // 12345678" has eleven, so the 1 falls outside and 7 is found, while "Nr 12 34" fits whole and
    // gives 12. A minus sign is not read, and numbers too large for an int stop at 2147483647.
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"Haus 12a", 12},
        {"A10", 10},
        {"Nr 12 34", 12},
        {"ohne", 0},
        {"", 0},
        {"12345", 12345},
        {"  7", 7},
        {"x-5", 5},
        {"a12345678901", 2147483647},
        {"17 12345678", 7},
        {"7 12345678", 7},
        {"99999999999", 2147483647},
        {"Stra\xDF"
         "e 9",
         9},
    };
    for (const Case& c : cases) EXPECT_EQ(c.number, GetTrailingNumber(c.text)) << c.text;
}

TEST(SysHelpersTest, CentsAndMegabytes)
{
    // The sign needs its own handling: -5 / 100 is 0 in integer arithmetic, which would lose the
    // minus of "-0,05".
    struct Cents {
        int n;
        const char* text;
    } cents[] = {{5, "0,05"}, {12345, "123,45"}, {-5, "-0,05"}, {0, "0,00"}, {-12345, "-123,45"}, {100, "1,00"}};
    for (const Cents& c : cents) EXPECT_EQ(c.text, std::string(FormatCents(c.n))) << c.n;

    // Decimals are cut, not rounded: 1600000 / 1048576 = 1.5258 gives "1,52". Trailing zeros go
    // too, so 1.50 is shown as "1,5" and 2.00 as "2".
    struct Mega {
        ULONGLONG bytes;
        const char* text;
    } megas[] = {
        {1048576, "1 MB"},
        {1600000, "1,52 MB"},
        {1572864, "1,5 MB"},
        {2097152, "2 MB"},
        {0, "0 MB"},
        {10485760, "10 MB"},
        {12582912, "12 MB"},
        // 5 TiB: beyond 32 bits of kilobytes.
        {5497558138880ULL, "5242880 MB"},
    };
    for (const Mega& m : megas) EXPECT_EQ(m.text, std::string(FormatMegabytes(m.bytes))) << m.bytes;
}

TEST(SysHelpersTest, MakeIdentifier)
{
    // Umlauts lose their dots instead of growing to two letters; space, hyphen and underscore
    // stay, while the dot and the exclamation mark are dropped.
    EXPECT_EQ("BuroMuller-PC_2 ", std::string(MakeIdentifier("B\xFCro.M\xFCller-PC_2 !")));
    EXPECT_EQ("AOUaousee", std::string(MakeIdentifier("\xC4\xD6\xDC\xE4\xF6\xFC\xDF\xE9\xE8")));
    EXPECT_EQ("", std::string(MakeIdentifier("\xE0\xA7{}")));
}

TEST(SysHelpersTest, EscapeGivesPrintableAsciiAndRoundTrips)
{
    CString all;
    // The counter is an int because an unsigned char could never exceed 255 and the loop would not
    // end. Zero is left out, as it would end the text when it is read as a C string.
    for (int b = 1; b <= 255; ++b) all.AppendChar(static_cast<char>(b));
    CString escaped = EscapeString(all);
    for (int i = 0; i < escaped.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(escaped[i]);
        ASSERT_TRUE(c >= 32 && c < 127) << i;
    }
    EXPECT_EQ(std::string(all), std::string(UnescapeString(escaped)));
    EXPECT_EQ("a\\tb\\\"c\\\\\\xe4\\x7f\\'\\n\\r\\x01", std::string(EscapeString("a\tb\"c\\\xE4\x7F'\n\r\x01")));
}

TEST(SysHelpersTest, UnescapeOfForeignTexts)
{
    // A numeric escape takes three characters after the backslash, whether or not they are all
    // digits. "\xzz" therefore vanishes whole with the value 0, which adds no byte, and octal 777
    // = 511 keeps only its low byte 0xFF.
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"\\q", ""},     // unknown escape dropped
        {"a\\", "a\\"},  // trailing backslash kept
        {"\\x4", "4"},   // too short for \x: backslash and x dropped
        {"\\x41B", "AB"},
        {"\\101", "A"},   // octal
        {"\\1", ""},      // too short for octal: dropped
        {"\\x00z", "z"},  // no NUL byte in a text
        {"\\000", ""},
        {"\\xzz", ""},
        {"\\777", "\xFF"},
        {"\\9ab", ""},
        {"\\x4g", "\x04"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, std::string(UnescapeString(c.text))) << c.text;
}

TEST(SysHelpersTest, Colours)
{
    // Channels are clamped one by one: 250 + 20 stops at 255, while 0 and 10 become 20 and 30.
    EXPECT_EQ(RGB(255, 20, 30), ShiftColor(RGB(250, 0, 10), 20));
    EXPECT_EQ(RGB(0, 0, 0), ShiftColor(RGB(10, 5, 0), -20));
    // The shade moves away from the nearer extreme: white gets darker by 20, black lighter by 20.
    EXPECT_EQ(RGB(235, 235, 235), ShadeColor(RGB(255, 255, 255), 20));
    EXPECT_EQ(RGB(20, 20, 20), ShadeColor(RGB(0, 0, 0), 20));
    EXPECT_EQ(255, GetColorLuminance(RGB(255, 255, 255)));
    EXPECT_EQ(100, GetColorLuminance(RGB(100, 100, 100)));
    EXPECT_EQ(200, GetColorLuminance(RGB(200, 200, 200)));
    // Channels are weighted; a plain mean of pure red would be 85.
    EXPECT_EQ(54, GetColorLuminance(RGB(255, 0, 0)));
    EXPECT_EQ(RGB(255, 255, 255), GetContrastTextColor(RGB(0, 0, 0xC0)));
    EXPECT_EQ(RGB(0x14, 0x14, 0x14), GetContrastTextColor(RGB(255, 255, 255)));
    // Thresholds: luminance 150 is dark for text, 151 light.
    EXPECT_EQ(RGB(255, 255, 255), GetContrastTextColor(RGB(150, 150, 150)));
    EXPECT_EQ(RGB(0x14, 0x14, 0x14), GetContrastTextColor(RGB(152, 152, 152)));
}

TEST(SysHelpersTest, GradientLines)
{
    const COLORREF top = RGB(0, 100, 200), bottom = RGB(100, 0, 200);
    EXPECT_EQ(top, GetGradientLineColor(top, bottom, 0, 2));
    EXPECT_EQ(bottom, GetGradientLineColor(top, bottom, 1, 2));
    // A single line takes the bottom colour, so a count of 1 must work as well.
    EXPECT_EQ(bottom, GetGradientLineColor(top, bottom, 0, 1));
    // Line 1 of 3: step 33.3 truncated toward zero in both directions.
    EXPECT_EQ(RGB(33, 67, 200), GetGradientLineColor(top, bottom, 1, 3));
}

}  // namespace
