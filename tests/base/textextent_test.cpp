#include "base/textextent.h"

#include <gtest/gtest.h>

namespace {

TEST(TextExtent, FallbackWidthTable)
{
    struct Case {
        int points;
        const char* text;
        LONG cx, cy;
    } cases[] = {
        {10, "Aa", 45, 42},
        {10, "", 0, 42},
        {12, "", 0, 49},        // (12 + 2) * 3.54 = 49.56
        {10, " ", 9, 42},       // 278
        {10, "z", 17, 42},      // 500, the last table entry
        {10, "{\xE4", 35, 42},  // bytes outside 32-122 count 500 each
        {10, "\t", 17, 42},
        {100, "W", 334, 424},   // 944
    };
    for (const Case& c : cases) {
        SIZE s = GetFallbackTextSizeMM10(c.points, c.text);
        EXPECT_EQ(s.cx, c.cx) << c.text << " " << c.points;
        EXPECT_EQ(s.cy, c.cy) << c.text << " " << c.points;
    }
    EXPECT_EQ(GetFallbackTextSizeMM10(10, nullptr).cx, 0);
}

TEST(TextExtent, PixelsToTenthsOfAMillimetre)
{
    SIZE s = ExtentToMM10(96, 96, 96, 96);
    EXPECT_EQ(s.cx, 261);  // 254 * 1.03 = 261.62
    EXPECT_EQ(s.cy, 254);
    s = ExtentToMM10(72, 72, 50, 10);  // below 72 dpi counts as 72
    EXPECT_EQ(s.cx, 261);
    EXPECT_EQ(s.cy, 254);
    s = ExtentToMM10(0, 19, 96, 96);
    EXPECT_EQ(s.cx, 0);
    EXPECT_EQ(s.cy, 50);
}

#ifndef _WIN32
TEST(TextExtent, WithoutAScreenTheEstimateIsUsed)
{
    SIZE s = {-1, -1};
    GetTextSizeMM10(&s, "Arial", 10, TRUE, "Aa");
    EXPECT_EQ(s.cx, 45);
    EXPECT_EQ(s.cy, 42);
}
#endif

}  // namespace
