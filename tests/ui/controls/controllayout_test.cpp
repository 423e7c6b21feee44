// Layout arithmetic of the pie chart and the options list.
#include <gtest/gtest.h>

#include <vector>

#include "ui/controls/new3dctrl_logic.h"
#include "ui/lists/optionctrl_logic.h"
#include "ui/lists/reportctrl_logic.h"

namespace {

// Checks layout functions on plain numbers, without creating a window. The pie tests follow values
// through shares and slice end points, the option tests go from columns and entry heights to the
// scroll range, and the report tests go from tagged cell text to row heights, column widths and
// row lookup. Each test builds its own input, so they can run in any order; the report layouts
// share one set of font sizes from a helper.
TEST(PieGeometry, SharesOfPositiveValues)
{
    struct Case {
        std::vector<double> values;
        std::vector<double> shares;
    } cases[] = {
        {{30, 70}, {0.3, 0.7}},
        {{0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}},  // all 0: equal shares
        {{-5, 10, 30}, {0, 0.25, 0.75}},           // a negative value counts as 0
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
    // The -1 counts as 0, like the empty slice, so slice 2 is the last one with an area and has to
    // close the ellipse.
    double values[] = {30, 0, 70, -1};
    CPieGeometry g;
    ComputePieGeometry(values, 4, 100, 50, 80, 30, g);
    // The centre is (100, 50) with radii 80 and 30, so the first slice starts at 100 + 80 = 180,
    // level with the centre.
    EXPECT_EQ(g.m_ptStart[0].x, 180);
    EXPECT_EQ(g.m_ptStart[0].y, 50);
    EXPECT_EQ(g.m_ptStart[2].x, g.m_ptEnd[0].x);  // the empty slice is skipped
    EXPECT_EQ(g.m_ptStart[2].y, g.m_ptEnd[0].y);
    EXPECT_EQ(g.m_ptEnd[2].x, 180);
    EXPECT_EQ(g.m_ptEnd[2].y, 50);
    // 30 %: the end lies below the centre line, left of the centre.
    EXPECT_GT(g.m_ptEnd[0].y, 50);
    // 30 % of 360 degrees is 108, past the quarter turn at 90.
    EXPECT_LT(g.m_ptEnd[0].x, 100);
}

TEST(PieGeometry, CountIsBoundedAndSidesAreDarker)
{
    std::vector<double> values(25, 1.0);
    CPieGeometry g;
    ComputePieGeometry(values.data(), 25, 50, 50, 40, 20, g);
    // The cap of 20 applies to the total as well: the share is 1/20, not 1/25.
    EXPECT_DOUBLE_EQ(g.m_dShare[19], 1.0 / 20);
    ComputePieGeometry(values.data(), 0, 50, 50, 40, 20, g);
    // The object is reused, so a count of 0 has to overwrite the 0.05 left by the call before.
    EXPECT_DOUBLE_EQ(g.m_dShare[0], 0);
    // Each colour byte drops by 0x40 and stops at 0: 0x78 becomes 0x38, 0xE6 becomes 0xA6, 0x00
    // stays.
    EXPECT_EQ(GetPieSideColor(0x78E600), static_cast<COLORREF>(0x38A600));
    EXPECT_EQ(GetPieSideColor(0x203040), static_cast<COLORREF>(0x000000));
}

TEST(OptionLayout, ColumnsAndHeights)
{
    COptionColumnGeometry two = ComputeOptionColumns(400, 20, 32, false);
    // The columns keep 25 free on either side of the middle, 400 / 2 = 200.
    EXPECT_EQ(two.m_nRight[0], 200 - 25);
    EXPECT_EQ(two.m_nLeft[1], 225);
    EXPECT_EQ(two.m_nTextOffset, 42);
    COptionColumnGeometry one = ComputeOptionColumns(400, 20, 32, true);
    EXPECT_EQ(one.m_nRight[0], 400);
    // The first three arguments add up to 65 and the fourth adds 16; the flag changes only the
    // fixed rest, 24 or 10.
    EXPECT_EQ(ComputeOptionEntryHeight(20, 30, 15, 16, false), 65 + 24 + 16);
    EXPECT_EQ(ComputeOptionEntryHeight(20, 30, 15, 16, true), 65 + 16 + 10);
}

TEST(OptionLayout, ContentHeightIsTheTallerColumn)
{
    // Five entries in two columns: slots 0, 2, 4 left.
    std::vector<int> heights = {50, 40, 50, 40, 50};
    // Left 50 + 50 + 50 = 150, right 40 + 40 = 80; as a single column all five add up to 230. The
    // last argument is a lower bound, hence 300 below.
    EXPECT_EQ(ComputeOptionContentHeight(heights, false, 100), 150);
    EXPECT_EQ(ComputeOptionContentHeight(heights, true, 100), 230);
    EXPECT_EQ(ComputeOptionContentHeight(heights, false, 300), 300);
    EXPECT_EQ(ComputeOptionScrollMax(150, 100), 50);
    EXPECT_EQ(ComputeOptionScrollMax(80, 100), 0);
}

}  // namespace

namespace {

CReportMetrics Metrics()
{
    CReportMetrics m;
    m.m_nZeroWidth = 10;
    m.m_nZeroHeight = 18;
    m.m_nCellHeight = 16;
    m.m_nHeadingHeight = 22;
    m.m_nLeading = 1;
    return m;
}

TEST(ReportLayout, CellTags)
{
    struct Case {
        const char* raw;
        const char* text;
        bool heading, small, bold, link, color;
        COLORREF c;
    } cases[] = {
        {"<h1><small>Titel", "Titel", true, false, false, false, false, 0},
        {"x<b> <red>rot<blue>", "x rot<blue>", false, false, true, false, true, 0x0000C0},
        {"<link>Mehr", "Mehr", false, false, false, true, false, 0},
        {"<Red>", "<Red>", false, false, false, false, false, 0},  // case-sensitive
    };
    for (const Case& c : cases) {
        // Known tags vanish from the text wherever they stand and set their flag; unknown ones
        // such as <blue> stay as text.
        CReportCell cell = ParseReportCell(c.raw);
        EXPECT_STREQ(cell.m_strText, c.text) << c.raw;
        EXPECT_EQ(cell.m_bHeading, c.heading) << c.raw;
        EXPECT_EQ(cell.m_bSmall, c.small) << c.raw;
        EXPECT_EQ(cell.m_bBold, c.bold) << c.raw;
        EXPECT_EQ(cell.m_bLink, c.link) << c.raw;
        EXPECT_EQ(cell.m_bColor, c.color) << c.raw;
        if (c.color) {
            EXPECT_EQ(cell.m_color, c.c) << c.raw;
        }
    }
}

TEST(ReportLayout, RowHeightsAndColumnWidths)
{
    const CReportMetrics m = Metrics();
    std::vector<CString> rows = {" \t<link>Konto\t ", "<line>", "", "<h1>Speicher\t12 MB", "lang genug\t\tx"};
    CReportLayout l = LayoutReport(rows, {0, 0, 2}, 2000, -1, 75, m);
    // Leading 1, cell height 16 and a fixed 6; a heading row takes its own height of 22 and 3
    // more.
    const int normal = 1 + 16 + 6;
    EXPECT_EQ(l.m_nRowHeight, normal);
    ASSERT_EQ(l.m_rowHeights.size(), rows.size());
    EXPECT_EQ(l.m_rowHeights[0], normal);
    EXPECT_EQ(l.m_rowHeights[1], 6);  // a rule is a thin row
    EXPECT_EQ(l.m_rowHeights[2], 6);
    EXPECT_EQ(l.m_rowHeights[3], 3 + 1 + 22 + 6);
    ASSERT_EQ(l.m_colWidths.size(), 3u);
    // "lang genug" runs into the empty cell: column 0 is as wide as "Speicher".
    EXPECT_EQ(l.m_colWidths[0], 10 * (8 + 6));
    // The <link> tag counts towards these 11 characters, whereas <h1> did not count for
    // "Speicher".
    EXPECT_EQ(l.m_colWidths[1], 10 * (11 + 6));     // "<link>Konto" and "12 MB"
    EXPECT_EQ(l.m_colWidths[2], 10 * (1 + 2 + 6));  // right-aligned: 2 more
}

TEST(ReportLayout, WidthsStretchAndShrinkToTheRoom)
{
    const CReportMetrics m = Metrics();
    std::vector<CString> rows = {"Name\tWert"};  // lengths 4, 4: widths 100, 100
    CReportLayout wide = LayoutReport(rows, {}, 1000, 0, 75, m);
    // 75 % of 1000 is 750; column 1 keeps its 100, so column 0 takes the other 650.
    EXPECT_EQ(wide.m_colWidths[0] + wide.m_colWidths[1], 750);
    EXPECT_EQ(wide.m_colWidths[1], 100);
    CReportLayout narrow = LayoutReport(rows, {}, 150, 0, 75, m);
    EXPECT_EQ(narrow.m_colWidths[0], 50);  // down to (length + 1) zero widths
    EXPECT_EQ(narrow.m_colWidths[1], 100);
    CReportLayout one = LayoutReport({"kurz"}, {}, 1000, -1, 75, m);
    EXPECT_EQ(one.m_colWidths[0], 10 * (10 + 6));  // the single-cell maximum starts at 10
}

TEST(ReportLayout, ScrollRangeReachesTheLastRow)
{
    std::vector<int> heights(10, 20);
    // Row 1 would make it 180, more than the 170 available.
    EXPECT_EQ(ComputeReportMaxTopRow(heights, 170), 2);  // rows 2-9 need 160
    EXPECT_EQ(ComputeReportMaxTopRow(heights, 200), 0);
    EXPECT_EQ(ComputeReportMaxTopRow({}, 100), 0);
    // Row 2 is on top and starts at 15, so it covers 15 to 34 and row 3 begins at 35. Points above
    // the first row or below the last give -1.
    EXPECT_EQ(FindReportRow(heights, 2, 15, 15), 2);
    EXPECT_EQ(FindReportRow(heights, 2, 15, 36), 3);
    EXPECT_EQ(FindReportRow(heights, 2, 15, 10), -1);
    EXPECT_EQ(FindReportRow(heights, 8, 15, 60), -1);
}

}  // namespace
