// CRect, CPoint, CSize: plain geometry, both builds.
#include <gtest/gtest.h>

#include "fw/geometry.h"

namespace {

TEST(Geometry, RectBasics)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // The test is half-open: left and top edges count as inside, right and bottom do not.
    EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));  // right edge excluded
    // Each side moves in by 5, so the width drops by 10: 10..110 becomes 15..105.
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(15, 25, 105, 65));
    r.OffsetRect(-15, -25);
    EXPECT_EQ(r, CRect(0, 0, 90, 40));
    // Zero width is enough for empty, even with height 4; null needs all four coordinates to be
    // zero.
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    CRect n(10, 10, 0, 0);
    n.NormalizeRect();
    EXPECT_EQ(n, CRect(0, 0, 10, 10));
}

TEST(Geometry, IntersectAndUnion)
{
    struct {
        CRect a, b;
        bool meets;
        CRect inter;
        CRect uni;
    } cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), true, CRect(5, 5, 10, 10), CRect(0, 0, 20, 20)},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), false, CRect(), CRect(0, 0, 20, 10)},
        {CRect(), CRect(1, 2, 3, 4), false, CRect(), CRect(1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        CRect i;
        // Rectangles that only share the edge x = 10 do not meet, and the result is then set to
        // all zeros.
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.meets);
        EXPECT_EQ(i, c.inter);
        CRect u;
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.uni);
    }
}

TEST(Geometry, PointFromPackedMouseCoordinates)
{
    EXPECT_EQ(CPoint((LPARAM)0x00140030), CPoint(0x30, 0x14));
    // Each 16-bit half is sign-extended: the low word 0xFFFF gives x = -1, the high word 0xFFFE
    // gives y = -2.
    EXPECT_EQ(CPoint((LPARAM)0xFFFEFFFF), CPoint(-1, -2));  // negative screen coordinates
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CSize(2, 3));
    EXPECT_EQ(CPoint(3, 4) + CSize(1, 1), CPoint(4, 5));
}

}  // namespace
