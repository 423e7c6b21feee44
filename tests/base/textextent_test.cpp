#include "base/textextent.h"

#include <gtest/gtest.h>

namespace {

// The estimate sums the widths of the face the text is set in: Helvetica
// for regular text, Helvetica-Bold for bold text.
TEST(TextExtent, FallbackWidthTable)
{
    struct Case {
        int points;
        const char* text;
        BOOL bold;
        LONG cx, cy;
    } cases[] = {
        {10, "Aa", TRUE, 45, 42},
        {10, "Aa", FALSE, 43, 42},  // 667 + 556
        {10, "", TRUE, 0, 42},
        {12, "", FALSE, 0, 49},          // (12 + 2) * 3.54 = 49.56
        {10, " ", TRUE, 9, 42},          // 278
        {10, "z", TRUE, 17, 42},         // 500
        {10, "{\xE4", TRUE, 33, 42},     // WinAnsi beyond 122: 389 + 556
        {10, "\x80", FALSE, 19, 42},     // the euro sign, 556
        {10, "\t", TRUE, 17, 42},        // control bytes count 500
        {100, "W", TRUE, 334, 424},      // 944
        {10, "123456", FALSE, 118, 42},  // digits are as wide in both faces
        {10, "123456", TRUE, 118, 42},
        {10, "Nummer", FALSE, 135, 42},  // 722 + 556 + 833 + 833 + 556 + 333
        {10, "Nummer", TRUE, 143, 42},   // 722 + 611 + 889 + 889 + 556 + 389
    };
    for (const Case& c : cases) {
        SIZE s = GetFallbackTextSizeMM10(c.points, c.text, c.bold);
        EXPECT_EQ(s.cx, c.cx) << c.text << " " << c.points << " bold " << c.bold;
        EXPECT_EQ(s.cy, c.cy) << c.text << " " << c.points;
    }
    EXPECT_EQ(GetFallbackTextSizeMM10(10, nullptr).cx, 0);
}

// The cache gives the width GetTextSizeMM10 gives, per face, size and
// weight, for texts of every byte.
TEST(TextExtent, WidthCacheMeasuresAsTheExtent)
{
    CTextWidthCache cache;
    const char* texts[] = {"Aa", "", "Geburtstag", "01.01.1990", "M\xFCller & S\xF6hne", "123456", "W\x80\xFF"};
    for (int points : {6, 9, 12})
        for (BOOL bold : {FALSE, TRUE})
            for (const char* text : texts) {
                SIZE s;
                GetTextSizeMM10(&s, "Arial", points, bold, text);
                EXPECT_NEAR(cache.GetWidthMM10("Arial", points, bold, text), s.cx, 1)
                    << text << " " << points << " bold " << bold;
            }
    EXPECT_EQ(cache.GetWidthMM10("Arial", 10, FALSE, nullptr), 0);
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
