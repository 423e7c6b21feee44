// Where the picture control puts its picture.
#include <gtest/gtest.h>

#include "ui/controls/imagectrl_logic.h"

namespace {

// Checks the picture control's two calculations without a window, by comparing them with tables of
// worked results: where a picture lands inside the control, and how long the side of its corner
// mark is. The placement takes the control's size, the picture's size, a zoom limit in percent and
// an alignment, and returns a rectangle whose right and bottom are exclusive.
TEST(PlaceControlImage, ShrinksToFitAndEnlargesOnlyWithinTheLimit)
{
    // The fitting scale is the smaller of cw/iw and ch/ih: 300/100 and 200/100 give 200 %. A scale
    // above the limit falls back to natural size, not to the limit, so 199 leaves the picture at
    // 100 x 100.
    struct {
        int cw, ch, iw, ih, limit, align;
        RECT expected;
    } cases[] = {
        {300, 200, 100, 100, 100, 5, {100, 50, 200, 150}},  // would be 200 %: natural size, centred
        {300, 200, 100, 100, 300, 5, {50, 0, 250, 200}},    // 200 % allowed
        {300, 200, 100, 100, 200, 5, {50, 0, 250, 200}},    // exactly the limit
        {300, 200, 100, 100, 199, 5, {100, 50, 200, 150}},
        {200, 200, 400, 100, 100, 5, {0, 75, 200, 125}},  // 400 x 100 -> 200 x 50
        {200, 200, 100, 400, 100, 5, {75, 0, 125, 200}},
        {200, 200, 200, 200, 100, 5, {0, 0, 200, 200}},         // 100 %
        {300, 200, 600, 200, 100, 0, {0, 0, 300, 100}},         // top-left
        {300, 200, 100, 100, 100, 2 | 8, {197, 97, 297, 197}},  // right and bottom keep 3 pixels
        {100, 100, 120, 30, 100, 2 | 8, {0, 72, 100, 97}},      // scaled: 100 x 25
        {50, 50, 100, 100, 1, 5, {0, 0, 100, 100}},             // 50 % over a limit of 1: natural, at 0
        {300, 200, 0, 100, 100, 5, {0, 0, 0, 0}},
        {300, 200, 100, -5, 100, 5, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        RECT r = PlaceControlImage(c.cw, c.ch, c.iw, c.ih, c.limit, c.align);
        EXPECT_EQ(c.expected.left, r.left) << c.cw << "x" << c.ch << " " << c.iw << "x" << c.ih << " " << c.limit;
        EXPECT_EQ(c.expected.top, r.top) << c.cw << "x" << c.ch << " " << c.iw << "x" << c.ih << " " << c.limit;
        EXPECT_EQ(c.expected.right, r.right) << c.cw << "x" << c.ch << " " << c.iw << "x" << c.ih << " " << c.limit;
        EXPECT_EQ(c.expected.bottom, r.bottom) << c.cw << "x" << c.ch << " " << c.iw << "x" << c.ih << " " << c.limit;
    }
}

// A product such as 2000000000 * 200 does not fit in 32 bits, so these sizes expose arithmetic
// done in plain int.
TEST(PlaceControlImage, HugePicturesDoNotOverflow)
{
    RECT r = PlaceControlImage(200, 100, 2000000000, 1, 100, 5);
    EXPECT_LE(r.right - r.left, 200);
    r = PlaceControlImage(2000000000, 2000000000, 1, 1, 100, 5);
    EXPECT_EQ(1, r.right - r.left);
}

TEST(CornerMarkSize, QuarterOfTheHeightOrThirdOfTheWidthWithin16To32)
{
    // Takes the smaller of h/4 and w/3, then clamps it: 60 x 200 gives 50 and 20, so 20; 400 x 400
    // gives 100 and 133, so 32.
    struct {
        int w, h, t;
    } cases[] = {
        {40, 40, 16},
        {100, 100, 25},
        {300, 80, 20},
        {60, 200, 20},
        {400, 400, 32},
        {0, 0, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.t, CornerMarkSize(c.w, c.h)) << c.w << "x" << c.h;
}

}  // namespace
