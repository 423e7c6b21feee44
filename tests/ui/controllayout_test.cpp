// Layout arithmetic of the pie chart and the options list.
#include <gtest/gtest.h>

#include <vector>

#include "ui/new3dctrllayout.h"
#include "ui/optionctrllayout.h"

namespace {

// A share is the value divided by the sum of the positive values: -5, 10 and 30 give 0, 10 / 40
// and 30 / 40. Without any positive value that sum would be 0, hence the equal shares.
TEST(PieGeometry, SharesOfPositiveValues)
{
    struct Case {
        std::vector<double> values;
        std::vector<double> shares;
    } cases[] = {
        { { 30, 70 }, { 0.3, 0.7 } },
        { { 0, 0, 0, 0 }, { 0.25, 0.25, 0.25, 0.25 } },  // all 0: equal shares
        { { -5, 10, 30 }, { 0, 0.25, 0.75 } },           // a negative value counts as 0
    };
    for (const Case& c : cases) {
        CPieGeometry g;
        ComputePieGeometry(c.values.data(), static_cast<int>(c.values.size()), 100, 50, 80, 30, g);
        for (size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_DOUBLE_EQ(g.m_dShare[i], c.shares[i]) << i;
    }
}

TEST(PieGeometry, SlicesJoinAndTheLastEndsAtTheRightmostPoint)
{
    double values[] = { 30, 0, 70, -1 };
    CPieGeometry g;
    ComputePieGeometry(values, 4, 100, 50, 80, 30, g);
    // The first slice starts at the rightmost point, 100 + 80 = 180, on the centre line.
    EXPECT_EQ(g.m_ptStart[0].x, 180);
    EXPECT_EQ(g.m_ptStart[0].y, 50);
    EXPECT_EQ(g.m_ptStart[2].x, g.m_ptEnd[0].x);  // the empty slice is skipped
    EXPECT_EQ(g.m_ptStart[2].y, g.m_ptEnd[0].y);
    // The last value is negative and takes no share, so slice 2 closes the pie. It must end
    // exactly at the starting point, or rounding would leave a gap.
    EXPECT_EQ(g.m_ptEnd[2].x, 180);
    EXPECT_EQ(g.m_ptEnd[2].y, 50);
    // 30 %: the end lies below the centre line, left of the centre.
    EXPECT_GT(g.m_ptEnd[0].y, 50);
    // 30 % is 108 degrees. The angle runs downwards on the screen, so the end is near x = 100 - 25
    // and y = 50 + 29.
    EXPECT_LT(g.m_ptEnd[0].x, 100);
}

TEST(PieGeometry, CountIsBoundedAndSidesAreDarker)
{
    std::vector<double> values(25, 1.0);
    CPieGeometry g;
    ComputePieGeometry(values.data(), 25, 50, 50, 40, 20, g);
    // Values beyond the twentieth do not enter the sum either: the share is 1/20, not 1/25.
    EXPECT_DOUBLE_EQ(g.m_dShare[19], 1.0 / 20);
    ComputePieGeometry(values.data(), 0, 50, 50, 40, 20, g);
    // The same object is used again, so a count of 0 must overwrite the old share of 1/20.
    EXPECT_DOUBLE_EQ(g.m_dShare[0], 0);
    // Each channel loses 0x40 and stops at 0: 0x78 becomes 0x38, 0xE6 becomes 0xA6, and 0x00
    // stays.
    EXPECT_EQ(GetPieSideColor(0x78E600), static_cast<COLORREF>(0x38A600));
    EXPECT_EQ(GetPieSideColor(0x203040), static_cast<COLORREF>(0x000000));
}

TEST(OptionLayout, ColumnsAndHeights)
{
    COptionColumnGeometry two = ComputeOptionColumns(400, 20, 32, false);
    // Two columns split the width at 200 and keep 25 pixels free on either side of the middle. The
    // text begins 10 pixels after the 32 of the image.
    EXPECT_EQ(two.m_nRight[0], 200 - 25);
    EXPECT_EQ(two.m_nLeft[1], 225);
    EXPECT_EQ(two.m_nTextOffset, 42);
    COptionColumnGeometry one = ComputeOptionColumns(400, 20, 32, true);
    EXPECT_EQ(one.m_nRight[0], 400);
    EXPECT_EQ(ComputeOptionEntryHeight(20, 30, 15, 16, false), 65 + 24 + 16);
    EXPECT_EQ(ComputeOptionEntryHeight(20, 30, 15, 16, true), 65 + 16 + 10);
}

TEST(OptionLayout, ContentHeightIsTheTallerColumn)
{
    // Five entries in two columns: slots 0, 2, 4 left.
    std::vector<int> heights = { 50, 40, 50, 40, 50 };
    // Left 50 + 50 + 50 = 150, right 40 + 40 = 80; the taller one counts. A single column adds up
    // all five to 230, and a view of 300 raises the result to its own height.
    EXPECT_EQ(ComputeOptionContentHeight(heights, false, 100), 150);
    EXPECT_EQ(ComputeOptionContentHeight(heights, true, 100), 230);
    EXPECT_EQ(ComputeOptionContentHeight(heights, false, 300), 300);
    // The scroll range is the content height minus the view height, and 0 if everything fits.
    EXPECT_EQ(ComputeOptionScrollMax(150, 100), 50);
    EXPECT_EQ(ComputeOptionScrollMax(80, 100), 0);
}

}  // namespace
