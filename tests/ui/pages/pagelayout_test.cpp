// Page relayout arithmetic and the period commands of the page base.
#include "ui/pages/pagelayout.h"

#include <gtest/gtest.h>

namespace {

// Takes the four edges, not a position and a size, so Entry(10, 20, 110, 40) is 100 wide and 20
// high. Every entry gets the same id, which none of the checks here read.
CPageLayoutEntry Entry(int l, int t, int r, int b, bool combo = false, bool picture = false)
{
    CPageLayoutEntry e;
    e.id = 1000;
    e.rect = RECT{l, t, r, b};
    e.isCombo = combo;
    e.isPicture = picture;
    return e;
}

TEST(PageLayout, ScalesProportionallyKeepingComboHeightsAndPictureSizes)
{
    // The page's original client area is the base of the scaling: at 940 by 290 the horizontal
    // factor is 940 / 470 = 2 and the vertical one 1.
    CPageLayoutEntry page = Entry(0, 0, 470, 290);
    struct Case {
        CPageLayoutEntry entry;
        RECT expected;
        const char* what;
    };
    // In the picture row only the corner scales: left goes from 10 to 20, and right is 20 plus the
    // old width of 32, so 52 and not 84.
    const Case cases[] = {
        {Entry(10, 20, 110, 40), {20, 20, 220, 40}, "twice as wide: x and width double"},
        {Entry(10, 20, 110, 40, true), {20, 20, 220, 40}, "combo keeps its height"},
        {Entry(10, 20, 42, 52, false, true), {20, 20, 52, 52}, "picture moves, keeps its size"},
        {Entry(3, 5, 8, 9), {6, 5, 16, 9}, ""},
    };
    for (const Case& c : cases) {
        RECT out = {};
        ASSERT_TRUE(ScaleLayoutEntry(page, c.entry, 940, 290, out));
        EXPECT_EQ(out.left, c.expected.left) << c.what;
        EXPECT_EQ(out.top, c.expected.top) << c.what;
        EXPECT_EQ(out.right, c.expected.right) << c.what;
        EXPECT_EQ(out.bottom, c.expected.bottom) << c.what;
    }
    RECT out = {};
    // 435 / 290 = 1.5, so the top goes from 10 to 15 and the height from 10 to 15.
    EXPECT_TRUE(ScaleLayoutEntry(page, Entry(10, 10, 20, 20), 470, 435, out));
    EXPECT_EQ(out.top, 15) << "1.5 times as high";
    EXPECT_EQ(out.bottom - out.top, 15);
    // 1 * 100 / 470 is about 0.2 and gives 0.
    EXPECT_TRUE(ScaleLayoutEntry(page, Entry(1, 1, 4, 4), 100, 100, out));
    EXPECT_EQ(out.left, 0) << "truncated towards zero";
}

TEST(PageLayout, NoAreaLeavesControlsAlone)
{
    CPageLayoutEntry page = Entry(0, 0, 470, 290);
    // The sevens are a marker: a refused call must return false and leave the caller's rectangle
    // as it was, whether the new width, the new height or the page itself is zero.
    RECT out = {7, 7, 7, 7};
    EXPECT_FALSE(ScaleLayoutEntry(page, Entry(1, 1, 5, 5), 0, 290, out));
    EXPECT_FALSE(ScaleLayoutEntry(page, Entry(1, 1, 5, 5), 470, 0, out));
    EXPECT_FALSE(ScaleLayoutEntry(Entry(0, 0, 0, 0), Entry(1, 1, 5, 5), 470, 290, out));
    EXPECT_EQ(out.left, 7);
}

TEST(PageLayout, ClassFlags)
{
    EXPECT_TRUE(IsLayoutComboClass("ComboBox"));
    EXPECT_TRUE(IsLayoutComboClass("ComboBoxEx32"));
    EXPECT_FALSE(IsLayoutComboClass("Edit"));
    EXPECT_TRUE(IsLayoutPicture("Static", 0x0E));   // SS_BITMAP
    // The other spelling of the class name must match too, as window classes ignore case.
    EXPECT_TRUE(IsLayoutPicture("STATIC", 0x0F));   // SS_ENHMETAFILE
    EXPECT_FALSE(IsLayoutPicture("Static", 0x03));  // SS_ICON
    EXPECT_FALSE(IsLayoutPicture("Button", 0x0E));
}

TEST(PeriodCommands, StandForTheTenYearsUpToTheLastOffered)
{
    // The ids are not contiguous: with 2027 as the last year, 53306 is 2027 - 9 = 2018, 53307
    // stands for no year and gives 0, and 53308 carries on with 2019 up to 53316 for 2027.
    EXPECT_EQ(PeriodYearOfCommand(53306, 2027), 2018);
    EXPECT_EQ(PeriodYearOfCommand(53307, 2027), 0);
    EXPECT_EQ(PeriodYearOfCommand(53308, 2027), 2019);
    EXPECT_EQ(PeriodYearOfCommand(53315, 2027), 2026);
    EXPECT_EQ(PeriodYearOfCommand(53316, 2027), 2027);
    EXPECT_EQ(PeriodYearOfCommand(53317, 2027), 0);
}

}  // namespace
