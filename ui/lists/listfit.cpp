/*
 * Works out how wide each list column should be, from all its texts or from samples, and fits such
 * widths into the window. Both Compute functions return one width per column in column order, the
 * form FitListColumns takes as its natural widths. It works on a copy and reports through two
 * flags whether widths were set and whether they were enlarged.
 */
#include "ui/lists/listfit.h"

#include <algorithm>

std::vector<int> ComputeNaturalColumnWidths(const CListModel& model, const ListTextMeasure& measure,
                                            const ListCellMeasure& cellWidth, const CListSumLine* sumLine,
                                            BOOL firstColumnExtra)
{
    const int columns = model.GetColumnCount();
    std::vector<int> widths(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        int width = measure(model.GetColumn(i).m_strTitle) + 20;
        // Each cell of the column is measured, so the cost grows with rows times columns.
        for (int j = 0; j < model.GetItemCount(); ++j)
            width = std::max(width, cellWidth(j, i) + 20);
        if (sumLine)
            width = std::max(width, measure(sumLine->GetText(i) + "XX"));
        widths[static_cast<size_t>(i)] = width;
    }
    if (firstColumnExtra && columns > 0)
        widths[0] += 20;
    return widths;
}

std::vector<int> ComputeSampleColumnWidths(const std::vector<CString>& samples, int columns,
                                           const ListTextMeasure& measure, BOOL firstColumnExtra)
{
    std::vector<int> widths(static_cast<size_t>(columns > 0 ? columns : 0));
    for (int i = 0; i < columns; ++i) {
        CString sample = i < static_cast<int>(samples.size()) ? samples[static_cast<size_t>(i)] : CString();
        widths[static_cast<size_t>(i)] = measure(sample) + 14;
    }
    if (columns > 0) {
        widths[0] += 16;
        if (firstColumnExtra)
            widths[0] += 20;
    }
    return widths;
}

CListFitResult FitListColumns(const std::vector<int>& natural, int clientWidth, int scrollBarWidth,
                              int stretchColumn)
{
    CListFitResult result;
    // Wider than int, so that adding many large widths cannot overflow.
    long long sum = 0;
    for (int width : natural)
        sum += width;
    if (natural.empty() || sum <= 0 || clientWidth <= 0)
        return result;
    int available = clientWidth;
    if (available - scrollBarWidth > 0)
        available -= scrollBarWidth;

    result.m_bApplied = true;
    result.m_widths = natural;
    if (sum >= available)
        return result;
    result.m_bStretched = true;
    if (stretchColumn < 0 || stretchColumn >= static_cast<int>(natural.size())) {
        // Natural widths 100 and 50 in a room of 300 give factor 2, so 200 and 100. The cast drops
        // fractions: three columns of 100 in a room of 400 become 133 each, 399 in all.
        const double factor = static_cast<double>(available) / static_cast<double>(sum);
        for (int& width : result.m_widths)
            width = static_cast<int>(width * factor);
        return result;
    }
    int& stretched = result.m_widths[static_cast<size_t>(stretchColumn)];
    // With widths 100 and 50, a room of 300 and column 0 this is 100 + 150 - 2 = 248. The lower
    // bound matters for a column of width 0 with 1 pixel free, which would get -1.
    stretched = std::max(0, static_cast<int>(stretched + (available - sum) - 2));
    return result;
}
