// The sheet preview's grid: the sheet fitted into the control, cells that
// tile the area inside the margins without gaps, clicks that pick the cell
// under them, and broken counts that never divide by zero.
#include <gtest/gtest.h>

#include "print/sheetpreview.h"

namespace {

const int kMargins[4] = {0, 5, 0, 5};

TEST(SheetPreview, SheetFillsTheControlInA4Proportions)
{
    struct Case {
        RECT client;
        RECT sheet;
    } cases[] = {
        {{0, 0, 210, 600}, {0, 0, 210, 297}},  // taller than A4: full width
        {{0, 0, 600, 297}, {0, 0, 210, 297}},  // wider: full height
        {{10, 20, 220, 317}, {10, 20, 220, 317}},
    };
    for (const Case& c : cases) {
        const CSheetPreviewGeometry g = ComputeSheetPreview(c.client, kMargins, 3, 8);
        EXPECT_EQ(g.sheet.left, c.sheet.left);
        EXPECT_EQ(g.sheet.top, c.sheet.top);
        EXPECT_EQ(g.sheet.right, c.sheet.right);
        EXPECT_EQ(g.sheet.bottom, c.sheet.bottom);
    }
    const CSheetPreviewGeometry empty = ComputeSheetPreview(RECT{0, 0, 0, 100}, kMargins, 3, 8);
    EXPECT_EQ(empty.sheet.right, 0);
    EXPECT_EQ(HitTestSheetPreview(empty, POINT{0, 0}), -1);
}

TEST(SheetPreview, CellsTileTheGridAndShareTheirBorders)
{
    // 1 pixel a millimetre: margins of 5 px at top and bottom.
    const CSheetPreviewGeometry g = ComputeSheetPreview(RECT{0, 0, 210, 297}, kMargins, 3, 8);
    const RECT first = GetSheetPreviewCell(g, 0);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.top, 5);
    EXPECT_EQ(first.right, 71);  // 70 px and the shared border
    const RECT second = GetSheetPreviewCell(g, 1);
    EXPECT_EQ(second.left, first.right - 1);
    const RECT below = GetSheetPreviewCell(g, 3);
    EXPECT_EQ(below.top, first.bottom - 1);
    const RECT last = GetSheetPreviewCell(g, 23);
    EXPECT_EQ(last.right, 210) << "clipped to the sheet";
    EXPECT_NEAR(last.bottom, 293, 1) << "the grid ends at the bottom margin";
}

TEST(SheetPreview, AClickPicksTheCellUnderItAndOutsideNothing)
{
    const CSheetPreviewGeometry g = ComputeSheetPreview(RECT{0, 0, 210, 297}, kMargins, 3, 8);
    struct Case {
        POINT pt;
        int cell;
    } cases[] = {
        {{1, 6}, 0}, {{100, 6}, 1}, {{209, 290}, 23}, {{1, 45}, 3}, {{100, 2}, -1},  // in the top margin
        {{100, 295}, -1},                                                            // in the bottom margin
        {{-3, 50}, -1},                                                              // left of the sheet
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestSheetPreview(g, c.pt), c.cell) << c.pt.x << "," << c.pt.y;
    for (int i = 0; i < 24; ++i) {
        const RECT r = GetSheetPreviewCell(g, i);
        EXPECT_EQ(HitTestSheetPreview(g, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), i);
    }
}

TEST(SheetPreview, CountsBelowOneAreOne)
{
    for (int n : {0, -4}) {
        const CSheetPreviewGeometry g = ComputeSheetPreview(RECT{0, 0, 210, 297}, kMargins, n, n);
        EXPECT_EQ(g.columns, 1);
        EXPECT_EQ(g.rows, 1);
        EXPECT_EQ(HitTestSheetPreview(g, POINT{100, 100}), 0);
        const RECT r = GetSheetPreviewCell(g, 0);
        EXPECT_EQ(r.right, 210);
    }
    // Margins that leave no room: no cell to click.
    const int wide[4] = {150, 0, 150, 0};
    EXPECT_EQ(HitTestSheetPreview(ComputeSheetPreview(RECT{0, 0, 210, 297}, wide, 3, 8), POINT{100, 100}), -1);
}

TEST(SheetPreview, FitToA4KeepsTheLargestA4Size)
{
    struct Case {
        SIZE in, out;
    } cases[] = {
        {{210, 600}, {210, 297}},
        {{600, 297}, {210, 297}},
        {{420, 594}, {420, 594}},
        {{0, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        const SIZE s = FitSizeToA4(c.in);
        EXPECT_EQ(s.cx, c.out.cx);
        EXPECT_EQ(s.cy, c.out.cy);
    }
}

}  // namespace
