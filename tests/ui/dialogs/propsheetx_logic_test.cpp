// The property sheet's geometry: dialog units, the shift of the pages under
// the kit's tab strip and title, the sheet's size and the button band.
#include <gtest/gtest.h>

#include "ui/dialogs/propsheetx_logic.h"

namespace {

TEST(SheetLayout, DialogUnitsFollowTheFont)
{
    CSheetUnits du{7, 16};
    EXPECT_EQ(du.X(4), 7);
    EXPECT_EQ(du.X(13), 23);  // 91 / 4 = 22.75 rounds up
    EXPECT_EQ(du.Y(8), 16);
    EXPECT_EQ(du.Y(28), 56);
    EXPECT_EQ(du.Y(6), 12);
    CSheetUnits none;
    EXPECT_EQ(none.X(13), 13);
    EXPECT_EQ(none.Y(28), 28);
}

TEST(SheetLayout, TabStripModeMakesRoomAboveThePages)
{
    CSheetUnits du{6, 16};
    CSheetGeometryIn in;
    in.m_Tab = {7, 7, 357, 257};
    in.m_Display = {-4, -23, 4, 4};  // TCM_ADJUSTRECT (TRUE) of an empty rectangle
    in.m_Page = {11, 30, 353, 253};
    in.m_Client = {0, 0, 364, 297};
    CSheetGeometryOut out = ComputeSheetGeometry(in, du);
    // g = max(0, 12 - max(0, -23 + 30 - 4 - 7)) = 12; dy = max(0, -23 + 12 + 56 - 4 - 7) = 34:
    // the page's top comes 8 pixels under the strip's bottom (56).
    EXPECT_EQ(out.m_dx, 0);
    EXPECT_EQ(out.m_dy, 34);
    EXPECT_EQ(in.m_Page.top + out.m_dy, du.Y(28) + 8);
    EXPECT_EQ(out.m_nHeight, 250 + 132);
    EXPECT_EQ(out.m_nWidth, 364);

    // A page close under the tab row gets the 6-unit gap.
    in.m_Page = {0, 0, 10, 10};
    in.m_Display = {0, 0, 0, 0};
    in.m_Tab = {0, 0, 300, 200};
    out = ComputeSheetGeometry(in, du);
    EXPECT_EQ(out.m_dy, 12 + 56);

    in.m_bHelpPane = TRUE;
    out = ComputeSheetGeometry(in, du);
    EXPECT_EQ(out.m_nWidth, 364 + 195);
}

TEST(SheetLayout, LeftListModeMovesThePagesRight)
{
    CSheetUnits du{6, 16};
    CSheetGeometryIn in;
    in.m_Tab = {7, 7, 357, 257};
    in.m_Display = {-4, -23, 4, 4};
    in.m_Page = {11, 30, 353, 253};
    in.m_Client = {0, 0, 364, 297};
    in.m_bLeftList = TRUE;
    CSheetGeometryOut out = ComputeSheetGeometry(in, du);
    EXPECT_EQ(out.m_dx, 171);
    EXPECT_EQ(out.m_dy, 40 - 23 - 4 - 7);
    EXPECT_EQ(out.m_nHeight, 250 + 108);
    EXPECT_EQ(out.m_nWidth, 183 + 350);
    EXPECT_EQ(out.m_TitleBand.right, out.m_nWidth);
    EXPECT_EQ(out.m_TitleBand.bottom, 36);
}

TEST(SheetLayout, ButtonsFollowTheGrowthOfTheWidth)
{
    CSheetUnits du{6, 16};
    EXPECT_EQ(GetSheetButtonShift(300, 300, FALSE, du), -4);
    EXPECT_EQ(GetSheetButtonShift(300, 350, FALSE, du), 46);
    EXPECT_EQ(GetSheetButtonShift(300, 290, FALSE, du), -4);  // a narrower sheet: never below 0
    EXPECT_EQ(GetSheetButtonShift(300, 545, TRUE, du), 46);   // less the pane's 195
    EXPECT_EQ(CentreInBand(200, 256, 24), 216);
}

TEST(SheetLayout, TitleIsThePageTitleElseTheTabCaption)
{
    CStringArray titles, tabs;
    titles.Add("Eigener Titel");
    titles.Add("");
    tabs.Add("Adresse");
    tabs.Add("Telefon");
    tabs.Add("Notizen");
    EXPECT_EQ(GetSheetPageTitle(titles, tabs, 0), "Eigener Titel");
    EXPECT_EQ(GetSheetPageTitle(titles, tabs, 1), "Telefon");
    EXPECT_EQ(GetSheetPageTitle(titles, tabs, 2), "Notizen");
    EXPECT_EQ(GetSheetPageTitle(titles, tabs, 3), "");
    EXPECT_EQ(GetSheetPageTitle(titles, tabs, -1), "");
}

}  // namespace
