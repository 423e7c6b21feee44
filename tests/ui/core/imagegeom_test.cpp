// Placement of pictures in rectangles.
#include <gtest/gtest.h>

#include "ui/core/imagegeom.h"

namespace {

// Checks the integer arithmetic that places and scales pictures, without any drawing. Each test
// runs a table of cases through one function and compares its output parameters; R lets a table
// row spell out a rectangle, and Same compares it with the RECT that came back.
struct R {
    LONG l, t, r, b;
};
bool Same(const RECT& a, R b) { return a.left == b.l && a.top == b.t && a.right == b.r && a.bottom == b.b; }

TEST(AlignRect, Flags)
{
    // Flags combine by bits: 1 centres across, 2 aligns right, 4 centres down, 8 aligns to the
    // bottom. Flags 5 give left (100 - 10) / 2 = 45 and top (50 - 10) / 2 = 20.
    struct {
        int flags, w, h;
        R target, expected;
    } cases[] = {
        {5, 10, 10, {0, 0, 100, 50}, {45, 20, 55, 30}},
        {10, 10, 10, {0, 0, 100, 50}, {90, 40, 100, 50}},
        {0, 10, 10, {5, 6, 100, 50}, {5, 6, 15, 16}},
        {1, 200, 10, {0, 0, 100, 50}, {0, 0, 200, 10}},  // too wide: stays left
        {12, 10, 80, {0, 0, 100, 50}, {0, 0, 10, 80}},   // too high: stays at the top
        {3, 10, 10, {0, 0, 100, 50}, {90, 0, 100, 10}},  // right wins over centre
    };
    for (const auto& c : cases) {
        RECT out;
        AlignRect(out, c.flags, c.w, c.h, c.target.l, c.target.t, c.target.r, c.target.b);
        EXPECT_TRUE(Same(out, c.expected)) << c.flags << " " << out.left << "," << out.top << "," << out.right << "," << out.bottom;
    }
}

TEST(FitRect, ScalesAndRefusesTinyResults)
{
    // A 100 x 400 picture becomes 25 wide and starts at 75 / 2 = 37, rounded down. A wide one
    // stays at the top. Refused input yields an empty rectangle.
    struct {
        int sw, sh;
        R target, expected;
    } cases[] = {
        {400, 200, {0, 0, 100, 100}, {0, 0, 100, 50}},
        {100, 400, {0, 0, 100, 100}, {37, 0, 62, 100}},
        {1, 1, {0, 0, 2, 2}, {0, 0, 0, 0}},
        {0, 10, {0, 0, 100, 100}, {0, 0, 0, 0}},
        {10, 0, {0, 0, 100, 100}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        RECT out;
        FitRect(out, c.sw, c.sh, c.target.l, c.target.t, c.target.r, c.target.b);
        EXPECT_TRUE(Same(out, c.expected)) << c.sw << "x" << c.sh << ": " << out.left << "," << out.top << "," << out.right << "," << out.bottom;
    }
}

}  // namespace

// The size of the take-over's 250 x 300 photos and of every thumbnail.
TEST(ThumbnailSize, ShrinkToFitNeverEnlargesAndKeepsTheAspect)
{
    // 251 x 1 shows the truncation: 1 * 250 / 251 is 0 rows. An empty picture gives 1 x 1.
    const struct {
        int w, h, cx, cy;
    } cases[] = {
        {1000, 600, 250, 150},
        {200, 100, 200, 100},
        {500, 1200, 125, 300},
        {250, 300, 250, 300},
        {251, 1, 250, 0},
        {0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        int cx = -1, cy = -1;
        ThumbnailSize(c.w, c.h, 250, 300, cx, cy);
        EXPECT_EQ(cx, c.cx) << c.w << "x" << c.h;
        EXPECT_EQ(cy, c.cy) << c.w << "x" << c.h;
    }
}
