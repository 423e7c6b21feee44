// The side dialog bar's banner place, group control fit and banner link
// addresses.
#include <gtest/gtest.h>

#include "ui/dialogs/dialogbar_logic.h"

namespace {

// Checks three calculations of the side bar with plain values and without a window: where the
// banner goes, how high the group control may be, and which link addresses may be opened.
TEST(SideBar, BannerPlacedByAlignmentAboveTheBottomMargin)
{
    // In the first case the bottom is 600 - 15 = 585, the top 585 - 40 = 545 and the left edge
    // (200 - 100) / 2 = 50. Alignment 0 is left, 1 centred and 2 right.
    struct Case {
        SIZE picture, client;
        int alignment;
        RECT banner;
    } cases[] = {
        {{100, 40}, {200, 600}, 1, {50, 545, 150, 585}},
        {{100, 40}, {200, 600}, 0, {15, 545, 115, 585}},
        {{100, 40}, {200, 600}, 2, {85, 545, 185, 585}},
        {{300, 40}, {200, 600}, 1, {15, 545, 185, 585}},  // width limited to client - 30
        {{100, 40}, {20, 600}, 2, {5, 545, 5, 585}},      // no room: nothing wide
        {{100, 40}, {10, 600}, 2, {5, 545, 5, 585}},      // right edge left of the client: centred
        {{100, 900}, {200, 600}, 1, {50, 0, 150, 585}},   // height limited
    };
    for (const Case& c : cases) {
        const RECT r = PlaceSideBarBanner(c.picture, c.client, 15, c.alignment, 15);
        EXPECT_EQ(r.left, c.banner.left) << c.alignment << " " << c.picture.cx;
        EXPECT_EQ(r.top, c.banner.top);
        EXPECT_EQ(r.right, c.banner.right);
        EXPECT_EQ(r.bottom, c.banner.bottom);
    }
}

TEST(SideBar, GroupShortenedAndCompactWhenTheRoomIsShort)
{
    SideBarGroupFit fit = FitSideBarGroup(600, true, 70, 100, 300);
    EXPECT_EQ(fit.m_nHeight, 300);
    EXPECT_FALSE(fit.m_bCompact);
    // The room is 400 - 70 - 100 = 230, less than the wanted 300, so the group is cut to 230 and
    // turns compact. With 600 the room is 430 and nothing changes.
    fit = FitSideBarGroup(400, true, 70, 100, 300);
    EXPECT_EQ(fit.m_nHeight, 230);
    EXPECT_TRUE(fit.m_bCompact);
    // With the flag off, the same short room leaves the full height alone.
    fit = FitSideBarGroup(400, false, 70, 100, 300);
    EXPECT_EQ(fit.m_nHeight, 300);
    EXPECT_FALSE(fit.m_bCompact);
    // 50 - 70 - 100 is negative, and the height stops at 0.
    fit = FitSideBarGroup(50, true, 70, 100, 300);
    EXPECT_EQ(fit.m_nHeight, 0);
    EXPECT_TRUE(fit.m_bCompact);
}

TEST(SideBar, BannerLinkOpensOnlyWebAddresses)
{
    // The scheme may be in upper or lower case, but a host must follow it, and a space or control
    // character refuses the whole address.
    struct Case {
        const char* address;
        bool open;
    } cases[] = {
        {"https://www.example.de/", true},
        {"HTTP://example.de", true},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"javascript:alert(1)", false},
        {"www.example.de", false},
        {"https://example.de/ -x", false},
        {"https://example.de/\x01", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBannerLinkAddress(c.address), c.open) << c.address;
}

}  // namespace
