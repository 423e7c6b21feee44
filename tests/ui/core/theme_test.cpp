// Theme tables: lookups, the colour scheme derived from one base colour,
// the command-image table and the application's start-up values.
#include <gtest/gtest.h>

#include "ui/core/theme.h"

namespace {

// Checks the lookups of the theme module and the functions that rewrite its tables. The tables are
// shared by the whole process, so the fixture resets them before and after a test. A test then
// changes them through SetThemeColor, SetThemeColor2, ApplyApplicationTheme or SetCommandImage and
// reads the result back through the getters. Colours are COLORREF values with blue in the high
// byte and red in the low one, so 0x825A3C is red 60, green 90, blue 130.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetThemeTables(); }
    void TearDown() override { ResetThemeTables(); }
};

TEST_F(ThemeTest, LookupsOutsideTheTables)
{
    // The palette runs from 0 to 79, so 80 and -1 are the nearest indexes outside it. Both give
    // white; the style and bitmap lookups answer 0 instead.
    EXPECT_EQ(GetThemeColor(80), 0xFFFFFFu);
    EXPECT_EQ(GetThemeColor(-1), 0xFFFFFFu);
    EXPECT_EQ(GetThemeStyle(12), 0);
    EXPECT_EQ(GetThemeStyle(-1), 0);
    EXPECT_EQ(GetThemeBitmap(19), 0u);
    // Row colours have 24 entries, 0 to 23, while the medium ones have only 8. An index that suits
    // the first lookup can therefore already fall back to white in the second.
    EXPECT_EQ(GetRowColor(8), 0xF5F5F5u);
    EXPECT_EQ(GetRowColor(23), 0x78AAF5u);
    EXPECT_EQ(GetRowColor(24), 0xFFFFFFu);
    EXPECT_EQ(GetRowColor(-1), 0xFFFFFFu);
    EXPECT_EQ(GetRowColorMedium(7), 0x6496F5u);
    EXPECT_EQ(GetRowColorMedium(8), 0xFFFFFFu);
}

TEST_F(ThemeTest, InitialValues)
{
    struct {
        int index;
        COLORREF color;
    } palette[] = {
        {0, 0xFFFFFF},
        {3, 0xF8D6BF},
        {10, 0xD1C5BE},
        {17, 0x000000},
        {26, 0xD6AE7E},
        {35, 0xE6E6E6},
        {44, 0x993300},
        {49, 0x000000},
        {57, 0x282828},
        {63, 0xFFF0E1},
        {74, 0x000ACD},
        {79, 0x323232},
    };
    for (const auto& p : palette)
        EXPECT_EQ(GetThemeColor(p.index), p.color) << p.index;
    // These are the values straight after a reset, before a colour scheme is applied. Style 2, for
    // example, is 108 here and 120 after ApplyApplicationTheme(0).
    const int styles[12] = {1, 0, 108, 0, 0, 0, 0, 0, 1, 1, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(GetThemeStyle(i), styles[i]) << i;
    EXPECT_EQ(GetThemeBitmap(0), 24597u);
    EXPECT_EQ(GetThemeBitmap(14), 53258u);
    EXPECT_EQ(GetThemeBitmap(18), 24699u);
}

TEST_F(ThemeTest, LuminanceAndTextColour)
{
    // The channels are weighted, not averaged: 0x825A3C has 60, 90 and 130, whose mean is 93, but
    // its luminance is 86. The text colour changes between 150 and 151: white up to 150, 0x141414
    // above.
    struct {
        COLORREF color;
        int luminance;
        COLORREF text;
    } cases[] = {
        {0x825A3C, 86, 0xFFFFFF},
        {0x646464, 100, 0xFFFFFF},
        {0xC8C8C8, 200, 0x141414},
        {0xFFFFFF, 255, 0x141414},
        {0x969696, 150, 0xFFFFFF},
        {0x979797, 151, 0x141414},
        {0x000000, 0, 0xFFFFFF},
        {0xE6BEA0, 186, 0x141414},
        {0x1E140A, 18, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetColorLuminance(c.color), c.luminance) << std::hex << c.color;
        EXPECT_EQ(GetContrastTextColor(c.color), c.text) << std::hex << c.color;
    }
    // Every grey has its own level as luminance.
    for (int g = 0; g < 256; ++g)
        EXPECT_EQ(GetColorLuminance(RGB(g, g, g)), g);
}

// Base 0 selects a neutral grey scheme and is not taken as black: entry 35, which otherwise holds
// the base, becomes 0x646464. The accent in entry 26 is that grey plus 100 per channel, 0x64 +
// 0x64 = 0xC8, which is light enough for dark text in entry 27.
TEST_F(ThemeTest, SetThemeColorWithBaseZero)
{
    SetThemeColor(0);
    EXPECT_EQ(GetThemeColor(35), 0x646464u);
    EXPECT_EQ(GetThemeColor(73), 0xFFFFFFu);
    EXPECT_EQ(GetThemeColor(26), 0xC8C8C8u);
    EXPECT_EQ(GetThemeColor(27), 0x141414u);
    EXPECT_EQ(GetThemeStyle(6), 1);
    EXPECT_EQ(GetThemeStyle(3), 1);
}

TEST_F(ThemeTest, AccentThresholds)
{
    // Below luminance 140 the accent is the base with 100 added to each channel: 0x82, 0x5A, 0x3C
    // become 0xE6, 0xBE, 0xA0.
    struct {
        COLORREF base;
        COLORREF accent;
    } cases[] = {
        {0x825A3C, 0xE6BEA0},  // luminance 86
        {0x8B8B8B, 0xEFEFEF},  // 139: shifted
        {0x8C8C8C, 0x815F4C},  // 140: fixed accent
        {0x787878, 0xDCDCDC},
    };
    // The tables are not reset between the cases, so an accent must depend on its own base alone
    // and not on the scheme set before it.
    for (const auto& c : cases) {
        SetThemeColor(c.base);
        EXPECT_EQ(GetThemeColor(26), c.accent) << std::hex << c.base;
        EXPECT_EQ(GetThemeColor(27), GetContrastTextColor(c.accent));
    }
}

TEST_F(ThemeTest, SetThemeColor2)
{
    // Here the accent is darker than the base, and not by one uniform shift: blue falls by 100,
    // green by 70 and red by 50.
    SetThemeColor2(0x825A3C);
    EXPECT_EQ(GetThemeStyle(6), 2);
    EXPECT_EQ(GetThemeBitmap(13), 24700u);
    EXPECT_EQ(GetThemeBitmap(8), 24701u);
    EXPECT_EQ(GetThemeColor(26), 0x1E140Au);
    EXPECT_EQ(GetThemeColor(27), 0xFFFFFFu);
    // The text on the accent has to stay white for each base colour on offer, and entry 35 has to
    // keep the base unchanged.
    for (COLORREF base : ThemeBaseColors) {
        SetThemeColor2(base);
        EXPECT_EQ(GetThemeColor(27), 0xFFFFFFu) << std::hex << base;
        EXPECT_EQ(GetThemeColor(35), base);
    }
}

// The values after the application's start with ToolbarColor 0.
TEST_F(ThemeTest, ApplicationStartValues)
{
    // Setting 0 gives the base 0x825A3C. Style 6, bitmap 13 and colour 26 match what
    // SetThemeColor2 produces for that base, but bitmap 8 is 138 and not 24701, so the
    // application's start sets values of its own as well.
    ApplyApplicationTheme(0);
    const int styles[12] = {1, 1, 120, 1, 1, 0, 2, 0, 1, 1, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(GetThemeStyle(i), styles[i]) << "style " << i;
    const COLORREF after[80] = {
        0xFFFFFF,
        0x141414,
        0xA0A0A0,
        0xFFFFFF,
        0xFFFFFF,
        0x141414,
        0xC8C8C8,
        0x967864,
        0xFFFFFF,
        0x878787,
        0xD1C5BE,
        0xE6E6E6,
        0xFAFAFA,
        0xD2D2D2,
        0x000000,
        0xFF0000,
        0xF5F5F5,
        0x000000,
        0xFFFFFF,
        0x141414,
        0xFFFFFF,
        0x141414,
        0xA0A0A0,
        0xF5F5F5,
        0x787878,
        0xD2D2D2,
        0x1E140A,
        0xFFFFFF,
        0xFFFFFF,
        0xC8C8C8,
        0x141414,
        0xC8C8C8,
        0xFFFFFF,
        0x815F4C,
        0x808080,
        0x825A3C,
        0xFFFFFF,
        0x646464,
        0x282828,
        0xE0A256,
        0xFFFFFF,
        0x808080,
        0xDCBEAA,
        0x141414,
        0x993300,
        0x0000FF,
        0x000000,
        0xFFFFFF,
        0x8CAAFF,
        0x000000,
        0xDBBEA3,
        0x815F4C,
        0xFFFFFF,
        0xFFFFFF,
        0xC8C8C8,
        0xFFFFFF,
        0xFFFFFF,
        0x141414,
        0xAE7024,
        0x000000,
        0x141414,
        0xD0AE97,
        0xF5F5F5,
        0xFFF5E6,
        0xFFFFFF,
        0xFFFFFF,
        0xF5F5F5,
        0x993300,
        0x141414,
        0xFFFFFF,
        0x1E1E1E,
        0xE4C2AB,
        0x000000,
        0xFFFFFF,
        0x000ACD,
        0xFFFFFF,
        0xDCB48C,
        0x993300,
        0x993300,
        0x323232,
    };
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(GetThemeColor(i), after[i]) << "palette " << i;
    const UINT bitmaps[19] = {24597, 24578, 0, 137, 24577, 24614, 24605, 24576, 138, 139,
                              24615, 0, 24624, 24700, 53258, 24633, 24664, 24697, 24699};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(GetThemeBitmap(i), bitmaps[i]) << "bitmap " << i;
}

TEST_F(ThemeTest, ToolbarColorIsClamped)
{
    // A setting of -3 ends at the same base as setting 0.
    struct {
        int setting;
        COLORREF base;
    } cases[] = {{-3, 0x825A3C}, {3, 0x005329}, {9, 0x002D59}};
    for (const auto& c : cases) {
        ApplyApplicationTheme(c.setting);
        EXPECT_EQ(GetThemeColor(35), c.base) << c.setting;
    }
}

TEST_F(ThemeTest, CommandImages)
{
    EXPECT_EQ(GetCommandImage(0), -1);
    EXPECT_EQ(GetCommandImage(32772), -1);
    SetCommandImage(32772, 43);
    // A second call for the same command replaces its image and does not add another entry.
    SetCommandImage(32772, 44);
    EXPECT_EQ(GetCommandImage(32772), 44);
    SetCommandImage(32812, 14);
    // Image -1 removes the command, and the entry of 32812 behind it must still be found.
    SetCommandImage(32772, -1);
    EXPECT_EQ(GetCommandImage(32772), -1);
    EXPECT_EQ(GetCommandImage(32812), 14);
    // The freed first entry is taken by the next new command.
    for (UINT c = 1; c <= 298; ++c)
        SetCommandImage(40000 + c, 1);
    // The kept command and the 298 new ones make 299, so 50000 takes the 300th and last place. It
    // fits only because the freed entry was used again.
    SetCommandImage(50000, 5);
    EXPECT_EQ(GetCommandImage(50000), 5);
    // Full now: a new command changes nothing, an existing one still can.
    SetCommandImage(50001, 6);
    EXPECT_EQ(GetCommandImage(50001), -1);
    SetCommandImage(32812, 15);
    EXPECT_EQ(GetCommandImage(32812), 15);
}

TEST_F(ThemeTest, CommandIdsBeyondSixteenBitsAreRefused)
{
    // The low sixteen bits of 0x10005 are 5, so storing a shortened id would give command 5 an
    // image by mistake.
    SetCommandImage(0x10005, 9);
    EXPECT_EQ(GetCommandImage(0x10005), -1);
    EXPECT_EQ(GetCommandImage(5), -1);  // no alias of the low bits
    SetCommandImage(0, 3);
    EXPECT_EQ(GetCommandImage(0), -1);
}

TEST_F(ThemeTest, ShiftColorClamps)
{
    // Each channel is shifted and limited by itself: 240 + 40 stops at 255, and 16 - 40 stops at
    // 0.
    EXPECT_EQ(ShiftColor(0x825A3C, 100), 0xE6BEA0u);
    EXPECT_EQ(ShiftColor(0xF0F0F0, 40), 0xFFFFFFu);
    EXPECT_EQ(ShiftColor(0x101010, -40), 0x000000u);
}

}  // namespace
