/*
 * Checks shrinking of fonts and enlarging of pixel sizes, first with the dpi passed in, then with
 * the value kept for the screen.
 */
#include "base/dpi.h"

#include <gtest/gtest.h>

namespace {

TEST(Dpi, FontSizeReduction)
{
    // The size is multiplied by 96 / dpi and rounded: 100 at 144 gives 67. Reduction stops at the
    // factor for 144 and at the minimum, so 80 becomes 90.
    struct Case {
        int size, minimum, dpi, result;
    } cases[] = {
        {100, 90, 96, 100},
        {100, 90, 120, 90},
        {90, 8, 120, 72},
        {90, 8, 144, 60},
        {100, 90, 144, 90},
        {100, 8, 144, 67},
        {100, 8, 240, 67},
        {100, 8, 72, 100},
        {95, 8, 120, 76},
        {0, 0, 144, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReduceFontSizeAt(c.size, c.minimum, c.dpi), c.result) << c.size << " at " << c.dpi;
}

TEST(Dpi, PixelSizeEnlargement)
{
    // Up to 120 dpi nothing changes; above, fractions are cut (3 at 144 gives 4) and growth ends
    // at double.
    struct Case {
        int cx, cy, dpi;
        LONG rx, ry;
    } cases[] = {
        {200, 50, 96, 200, 50},
        {200, 50, 120, 200, 50},
        {200, 50, 144, 300, 75},
        {200, 50, 192, 400, 100},
        {200, 50, 240, 400, 100},
        {3, 1, 144, 4, 1},
        {-10, 0, 144, -10, 0},
        {200, 50, 60, 200, 50},
        {200, 50, 121, 252, 63},
        {100, 100, 168, 175, 175},
    };
    for (const Case& c : cases) {
        SIZE s = ScaleSizeAt(c.cx, c.cy, c.dpi);
        EXPECT_EQ(s.cx, c.rx) << c.cx << " at " << c.dpi;
        EXPECT_EQ(s.cy, c.ry) << c.cy << " at " << c.dpi;
    }
}

TEST(Dpi, ScreenValueIsKeptForTheRun)
{
    ResetScreenDpiForTest(144);
    EXPECT_EQ(GetScreenLogPixelsY(), 144);
    EXPECT_EQ(ReduceFontSizeForDpi(90, 8), 60);
    SIZE s = ScaleSizeForDpi(200, 50);
    EXPECT_EQ(s.cx, 300);
    EXPECT_EQ(s.cy, 75);

    EXPECT_EQ(ReduceFontSizeForDpiIfSet(90), 90);
    SetFontSizeReductionSwitch(TRUE);
    EXPECT_EQ(ReduceFontSizeForDpiIfSet(90), 60);
    EXPECT_EQ(ReduceFontSizeForDpiIfSet(10), 8);
    SetFontSizeReductionSwitch(FALSE);
    // The kept dpi outlives the test, so the real value must be restored.
    ResetScreenDpiForTest();
    EXPECT_GT(GetScreenLogPixelsY(), 0);
}

}  // namespace
