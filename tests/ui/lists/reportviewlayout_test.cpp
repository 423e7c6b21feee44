// Report text view: cell tags, table layout and column fitting, scrolling
// and arrow keys.
#include "ui/lists/reportviewlayout.h"

#include <gtest/gtest.h>

#include "tests/common/scratch_dir.h"

namespace {

CStringArray Lines(std::initializer_list<const char*> texts)
{
    CStringArray lines;
    for (const char* text : texts)
        lines.Add(text);
    return lines;
}

// Every pixel figure expected below comes from these values: 7 per character, 18 for a plain row
// and 26 for a heading row. Tests of the print layout copy the struct and switch print on.
CReportViewMetrics Screen()
{
    CReportViewMetrics m;
    m.charWidth = 7;
    m.plainHeight = 18;
    m.headingHeight = 26;
    return m;
}

TEST(ReportCell, TagsAreReadAndRemoved)
{
    // One cell object serves all three parses, so each call has to replace the text of the one
    // before: the last parse must end empty although "ab" was there.
    CReportViewCell c;
    ParseReportViewCell("<h1><small><b>Neu", c);
    EXPECT_TRUE(c.heading);
    EXPECT_FALSE(c.small) << "<small> yields to <h1>";
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.text, CString("Neu"));
    // Tags count anywhere in the cell, not just in front. Here they are cut out from between the
    // letters, which leaves "ab", and "<2>" sets the span flag.
    ParseReportViewCell("<gray>a<red>b<2>", c);
    EXPECT_TRUE(c.hasColor);
    EXPECT_EQ(c.color, RGB(192, 0, 0)) << "red comes first in the order, wherever it stands";
    EXPECT_TRUE(c.span);
    EXPECT_EQ(c.text, CString("ab"));
    ParseReportViewCell("<dotted><fill>", c);
    EXPECT_EQ(c.rule, kReportViewDotted);
    EXPECT_TRUE(c.fill);
    EXPECT_TRUE(c.text.IsEmpty());
    std::vector<CString> cells;
    // Two tabs in a row enclose an empty cell, which must be kept so that "c" stays in column 2.
    SplitReportViewLine("a\t\tc", cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[1].IsEmpty());
}

TEST(ReportLayout, RowsColumnsSpillAndAlignment)
{
    // Column 0: "Version" (7) - "a very long text" spills into the empty
    // second cell and does not count; column 2 is right-aligned.
    const CStringArray lines = Lines({"<h1>Neuerungen", "Version\tx\t12", "a very long text\t\t3", "<line>"});
    CReportViewLayout layout;
    // -1 means no stretch column, so the share of 75 has no effect here. The width of 2000 is far
    // above the 210 pixels the three columns need, so nothing is fitted.
    LayoutReportView(lines, {0, 0, 2}, Screen(), 2000, -1, 75, layout);
    EXPECT_EQ(layout.rowHeights, (std::vector<int>{26, 18, 18, 18}));
    EXPECT_EQ(layout.contentHeight, 80);
    // A column is 7 * (longest counted text + 6) wide, and a right-aligned one gets 2 more
    // characters. The heading stands alone in its line and does not count: its 10 characters would
    // otherwise make column 0 112 wide instead of 91.
    EXPECT_EQ(layout.columnWidths, (std::vector<int>{7 * (7 + 6), 7 * (1 + 6), 7 * (2 + 2 + 6)}));

    // The right-aligned "3" reaches over the empty cell before it; the
    // left-aligned text runs over the empty cell after it.
    std::vector<CString> cells;
    SplitReportViewLine(lines[2], cells);
    int left = 0, right = 0;
    ReportViewCellSpan(layout, cells, 0, {0, 0, 2}, left, right);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 91 + 49);
    ReportViewCellSpan(layout, cells, 2, {0, 0, 2}, left, right);
    EXPECT_EQ(left, 91);
    EXPECT_EQ(right, 91 + 49 + 70);

    // One column: the longest single-cell line, at least 10 characters.
    LayoutReportView(Lines({"kurz", ""}), {}, Screen(), 2000, -1, 75, layout);
    // "kurz" has 4 characters, so the minimum of 10 applies: 7 * (10 + 6) = 112.
    EXPECT_EQ(layout.columnWidths, (std::vector<int>{7 * 16}));
    EXPECT_EQ(layout.rowHeights, (std::vector<int>{18, 18})) << "an empty line keeps its row";
}

TEST(ReportLayout, StretchColumnFillsTheShareOnScreenOnly)
{
    const CStringArray lines = Lines({"ab\tcd"});
    CReportViewLayout layout;
    LayoutReportView(lines, {}, Screen(), 1000, 1, 75, layout);
    // Both texts need 7 * (2 + 6) = 56. The table may fill 75 percent of 1000, and the stretch
    // column takes what the other one leaves: 750 - 56 = 694.
    EXPECT_EQ(layout.columnWidths, (std::vector<int>{56, 750 - 56}));
    CReportViewMetrics print = Screen();
    print.print = true;
    LayoutReportView(lines, {}, print, 1000, 1, 75, layout);
    // In print the padding is 2 characters instead of 6, so 7 * (2 + 2) = 28, and the stretch
    // column keeps its text width.
    EXPECT_EQ(layout.columnWidths, (std::vector<int>{28, 28}));
}

// One call of the fitting: chars holds the longest text of each column, excess the pixels to take
// away, stretch the column index or -1, and left the part of the excess that no column could give.
struct FitCase {
    std::vector<int> chars;
    int excess, stretch;
    std::vector<int> expected;
    int left;
    const char* what;
};

TEST(ReportLayout, ColumnFittingPassesAndNeverNegative)
{
    const int cw = 10;
    // Each column starts at 10 * (chars + 6). In the second case that is 80 and 260: the first
    // gives 70 and stops at one character, the second gives the other 30 and ends at 230, still
    // above its floor of 210. In the fifth, three columns of 260 can give 480 of the 500 before
    // reaching 100 each, so 20 are left.
    const FitCase cases[] = {
        {{2, 20}, 30, -1, {50, 260}, 0, "pass 1: the narrow column gives down to one character"},
        {{2, 20}, 100, -1, {10, 230}, 0, "pass 2: the wide column down to characters + 1"},
        {{20, 20}, 120, 1, {210, 190}, 0, "pass 3: the stretch column down to ten characters"},
        {{20, 20}, 200, 1, {210, 110}, 0, "pass 3 takes the rest from the stretch column"},
        {{20, 20, 20}, 500, 1, {100, 100, 100}, 20, "pass 4: every column down to ten characters"},
        // A column narrower than a pass's floor gives nothing and is not widened.
        {{1, 1}, 500, 0, {10, 10}, 380, "floors above the width keep the width"},
    };
    for (const FitCase& c : cases) {
        std::vector<int> widths;
        for (int n : c.chars)
            widths.push_back(cw * (n + 6));
        // The widths are changed in place and the return value is the excess that remains, so the
        // pixels removed plus the result always make up c.excess.
        EXPECT_EQ(FitReportViewColumns(widths, c.chars, c.excess, cw, c.stretch), c.left) << c.what;
        EXPECT_EQ(widths, c.expected) << c.what;
    }
    // A window narrower than the insets (negative width) in print metrics.
    CReportViewMetrics print = Screen();
    print.print = true;
    CReportViewLayout layout;
    LayoutReportView(Lines({"a\tb\tc"}), {2, 0, 0}, print, -45, 0, 75, layout);
    for (int w : layout.columnWidths)
        EXPECT_GE(w, 0);
    // Even with a negative width to fit into, fitting stops at one character per column, which is
    // 7 pixels here.
    EXPECT_EQ(layout.columnWidths, (std::vector<int>{7, 7, 7}));
}

TEST(ReportFile, LinesByByteOrderMarkWithoutLineEnds)
{
    ScratchDir dir;
    const CString utf8 = dir.Path("update_de.txt");
    // UTF-8 with its mark: "Größe" arrives as Windows-1252.
    ASSERT_TRUE(WriteFileBytes(utf8, "\xEF\xBB\xBF<h1>Gr\xC3\xB6\xC3\x9F"
                                     "e\r\n\r\na\tb\r\nletzte"));
    CStringArray lines;
    ASSERT_TRUE(LoadReportViewLines(utf8, lines));
    // The empty line in the middle counts, and so does the last line, which has no line end.
    ASSERT_EQ(lines.GetSize(), 4);
    // The literal is split before the "e" because a hex escape takes every hex digit that follows;
    // joined, the "e" would become part of the escape.
    EXPECT_EQ(lines[0], CString("<h1>Gr\xF6\xDF"
                                "e"));
    EXPECT_TRUE(lines[1].IsEmpty());
    EXPECT_EQ(lines[2], CString("a\tb"));
    EXPECT_EQ(lines[3], CString("letzte"));
    // The array still holds the four lines of the first file, so a failed load must also empty it.
    EXPECT_FALSE(LoadReportViewLines(dir.Path("fehlt.txt"), lines));
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST(ReportScroll, MaximumPositionsAndWheelRange)
{
    EXPECT_EQ(ReportViewScrollMax(18, 5, 0, 400), 0) << "content shorter than the window";
    // The maximum is the hidden height divided by the line height, rounded up so that the last
    // line can be seen in full: (1800 - 400) / 18 is 77.8, which gives 78.
    EXPECT_EQ(ReportViewScrollMax(18, 100, 0, 400), (1800 + 18 - 400 - 1) / 18);
    EXPECT_EQ(ReportViewScrollMax(0, 3, 0, 1), 2) << "line height at least 1";
    EXPECT_EQ(ReportViewScrollPosition(0, kReportViewLineUp, 0, 10), 0);
    // With 10 as the last argument the highest position is 9, so a page down from 8 stops there.
    // The page up below moves three lines, from 5 to 2.
    EXPECT_EQ(ReportViewScrollPosition(8, kReportViewPageDown, 0, 10), 9);
    EXPECT_EQ(ReportViewScrollPosition(5, kReportViewPageUp, 0, 10), 2);
    EXPECT_EQ(ReportViewScrollPosition(0, kReportViewThumb, 7, 10), 7);
    // The thumb value 7 counts only for the thumb code; any other unhandled code leaves the
    // position at 4.
    EXPECT_EQ(ReportViewScrollPosition(4, kReportViewOther, 7, 10), 4);
    EXPECT_EQ(ReportViewScrollPosition(3, kReportViewLineDown, 0, 0), 0);
}

TEST(ReportKeys, SelectableLinesAndScrolling)
{
    const std::vector<int> rows(10, 20);
    // No selectable line: each Down scrolls one line until the maximum.
    const std::vector<int> none(10, 0);
    // A selection of -1 means that no line is selected. Each result is fed into the next call, as
    // successive key presses would do.
    CReportViewKeyMove m = {-1, 0};
    for (int i = 0; i < 6; ++i)
        m = ReportViewKeyDown(true, m.selected, none, m.firstVisible, 4, rows, 100);
    EXPECT_EQ(m.selected, -1);
    EXPECT_EQ(m.firstVisible, 4);
    m = ReportViewKeyDown(false, m.selected, none, m.firstVisible, 4, rows, 100);
    EXPECT_EQ(m.firstVisible, 3);

    // Lines 2 and 8 selectable; five rows fit the view.
    std::vector<int> some(10, 0);
    some[2] = some[8] = 1;
    m = ReportViewKeyDown(true, -1, some, 0, 5, rows, 100);
    EXPECT_EQ(m.selected, 2);
    EXPECT_EQ(m.firstVisible, 0);
    m = ReportViewKeyDown(true, m.selected, some, m.firstVisible, 5, rows, 100);
    EXPECT_EQ(m.selected, 8);
    // Five rows of 20 fill the view of 100, so row 8 is fully visible at the bottom once row 4 is
    // on top.
    EXPECT_EQ(m.firstVisible, 4) << "scrolled until line 8 is fully visible";
    m = ReportViewKeyDown(true, m.selected, some, m.firstVisible, 5, rows, 100);
    EXPECT_EQ(m.selected, 8);
    EXPECT_EQ(m.firstVisible, 5) << "nothing below: one line down";
    m = ReportViewKeyDown(false, m.selected, some, m.firstVisible, 5, rows, 100);
    EXPECT_EQ(m.selected, 2);
    EXPECT_EQ(m.firstVisible, 2) << "a line above the view becomes the first visible";
    m = ReportViewKeyDown(true, 9, some, 3, 5, rows, 100);
    EXPECT_EQ(m.firstVisible, 3) << "last line selected: nothing happens";
}

}  // namespace
