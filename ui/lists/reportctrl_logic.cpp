/*
 * Turns rows of marked-up text into the sizes the control paints and scrolls by, without touching
 * a window. LayoutReport splits the rows, finds each row's height and the longest text per column
 * in characters, then turns those lengths into pixels and stretches or squeezes them to the width.
 * Its heights are the input of ComputeReportMaxTopRow and FindReportRow, while ParseReportCell
 * serves the painting. No state is kept between calls.
 */
#include "ui/lists/reportctrl_logic.h"

#include <algorithm>

namespace {
bool TakeAll(CString& text, const char* tag)
{
    return text.Replace(tag, "") > 0;
}

// Such a cell adds no height, so a row made only of rules, fills and empty cells stays a thin band
// of h0 / 3.
bool IsBare(const CString& cell)
{
    return cell.CompareNoCase("<line>") == 0 || cell.CompareNoCase("<dotted>") == 0 ||
           cell.CompareNoCase("<fill>") == 0;
}

// The cell is taken by value because the tags are cut out of the copy: "<b><red>Total" counts as 5
// characters.
int MeasuredLength(CString cell)
{
    for (const char* tag : {"<h1>", "<b>", "<red>", "<blue>", "<green>", "<gray>", "<2>", "<small>", "<fill>"})
        cell.Replace(tag, "");
    return cell.GetLength();
}
}  // namespace

// Gives at least one cell, even for an empty row, and keeps empty cells because their position
// decides the column.
std::vector<CString> SplitReportRow(const CString& row)
{
    std::vector<CString> cells;
    int start = 0;
    for (;;) {
        int tab = row.Find('\t', start);
        if (tab < 0) {
            cells.push_back(row.Mid(start));
            return cells;
        }
        cells.push_back(row.Mid(start, tab - start));
        start = tab + 1;
    }
}

CReportCell ParseReportCell(const CString& raw)
{
    CReportCell c;
    c.m_strText = raw;
    c.m_bHeading = TakeAll(c.m_strText, "<h1>");
    // TakeAll stands first in the condition so that the tag leaves the text even when the heading
    // wins.
    c.m_bSmall = TakeAll(c.m_strText, "<small>") && !c.m_bHeading;
    c.m_bBold = TakeAll(c.m_strText, "<b>");
    const struct {
        const char* tag;
        COLORREF color;
    } colors[] = {{"<red>", 0x0000C0}, {"<blue>", 0x993300}, {"<green>", 0x148200}, {"<gray>", 0x464646}};
    // The first colour in table order wins, not the first in the text; the search stops there.
    for (const auto& k : colors) {
        if (TakeAll(c.m_strText, k.tag)) {
            c.m_bColor = true;
            c.m_color = k.color;
            break;
        }
    }
    c.m_bSpan = TakeAll(c.m_strText, "<2>");
    c.m_bLine = TakeAll(c.m_strText, "<line>");
    c.m_bDotted = TakeAll(c.m_strText, "<dotted>");
    c.m_bFill = TakeAll(c.m_strText, "<fill>");
    c.m_bLink = TakeAll(c.m_strText, "<link>");
    return c;
}

CReportLayout LayoutReport(const std::vector<CString>& rows, const std::vector<UINT>& kinds, int width,
                           int stretchColumn, int stretchPercent, const CReportMetrics& m)
{
    CReportLayout layout;
    const int h0 = m.m_nZeroHeight;
    // With the default metrics a normal row is 0 + 16 + 5 = 21 pixels and a heading row 2 + 0 + 20
    // + 5 = 27.
    layout.m_nRowHeight = m.m_nLeading + m.m_nCellHeight + h0 / 3;
    const int heading = h0 / 6 + m.m_nLeading + m.m_nHeadingHeight + h0 / 3;
    std::vector<int> maxima;
    int single = 10;
    for (const CString& row : rows) {
        std::vector<CString> cells = SplitReportRow(row);
        int height = h0 / 3;
        for (const CString& cell : cells) {
            if (cell.IsEmpty() || IsBare(cell))
                continue;
            height = std::max(height, cell.Find("<h1>") >= 0 ? heading : layout.m_nRowHeight);
        }
        layout.m_rowHeights.push_back(height);
        if (maxima.size() < cells.size())
            maxima.resize(cells.size(), 0);
        // A lone cell is painted across the whole table, so a long title must not widen the first
        // column. Its length counts only when no row has a second cell.
        if (cells.size() == 1) {
            single = std::max(single, MeasuredLength(cells[0]));
            continue;
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i + 1 < cells.size() && cells[i + 1].IsEmpty())
                continue;
            maxima[i] = std::max(maxima[i], MeasuredLength(cells[i]));
        }
    }
    const size_t columns = maxima.size();
    if (columns == 0)
        return layout;
    if (columns == 1)
        maxima[0] = single;
    for (size_t i = 0; i < columns; ++i) {
        // Room for the two-character margin that DrawRow leaves to the right of right-aligned
        // text.
        if (i < kinds.size() && kinds[i] == 2)
            maxima[i] += 2;
    }
    const int zero = std::max(1, m.m_nZeroWidth);
    layout.m_colWidths.resize(columns);
    long long total = 0;
    for (size_t i = 0; i < columns; ++i) {
        layout.m_colWidths[i] = zero * (maxima[i] + 6);
        total += layout.m_colWidths[i];
    }
    const bool stretch = stretchColumn >= 0 && static_cast<size_t>(stretchColumn) < columns;
    // Computed in 64 bits so that width times percent cannot overflow.
    const long long share = static_cast<long long>(width) * stretchPercent / 100;
    if (total <= width && total < share && stretch) {
        layout.m_colWidths[static_cast<size_t>(stretchColumn)] += static_cast<int>(share - total);
        return layout;
    }
    long long excess = total - width;
    // Narrows the matching columns from left to right until the excess is gone, none below its
    // minimum. A column already under the minimum is left alone.
    auto pass = [&](auto applies, auto minimum) {
        for (size_t i = 0; i < columns && excess > 0; ++i) {
            if (!applies(i))
                continue;
            int& w = layout.m_colWidths[i];
            const int floor = minimum(i);
            const int next = static_cast<int>(std::max<long long>(floor, w - excess));
            if (next < w) {
                excess -= w - next;
                w = next;
            }
        }
    };
    // Zero width 8, lengths 2 and 40, width 350: columns of 64 and 368 exceed it by 82. The first
    // pass cuts column 0 to 8, the second cuts column 1 to 342. Excess left after all four passes
    // stays, and the table is wider than asked.
    if (excess > 0) {
        pass([&](size_t i) { return maxima[i] <= 3; }, [&](size_t) { return zero; });
        pass([](size_t) { return true; }, [&](size_t i) { return (maxima[i] + 1) * zero; });
        pass([&](size_t i) { return stretch && i == static_cast<size_t>(stretchColumn); }, [&](size_t) { return 10 * zero; });
        pass([](size_t) { return true; }, [&](size_t) { return 10 * zero; });
    }
    return layout;
}

// Adds heights from the last row upwards. Four rows of 20 in a height of 50: the third addition
// gives 60, so the answer is row 2. The clamp covers a last row taller than the area.
int ComputeReportMaxTopRow(const std::vector<int>& rowHeights, int contentHeight)
{
    int used = 0;
    for (int i = static_cast<int>(rowHeights.size()) - 1; i >= 0; --i) {
        used += rowHeights[static_cast<size_t>(i)];
        if (used > contentHeight)
            return std::min(i + 1, static_cast<int>(rowHeights.size()) - 1);
    }
    return 0;
}

int FindReportRow(const std::vector<int>& rowHeights, int topRow, int contentTop, int y)
{
    if (y < contentTop || topRow < 0)
        return -1;
    int top = contentTop;
    // With rows of 20, contentTop 15 and topRow 2, y = 40 passes the band 15 to 34 and falls in
    // row 3.
    for (size_t i = static_cast<size_t>(topRow); i < rowHeights.size(); ++i) {
        if (y < top + rowHeights[i])
            return static_cast<int>(i);
        top += rowHeights[i];
    }
    return -1;
}
