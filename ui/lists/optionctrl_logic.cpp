/*
 * Plain integer arithmetic that turns a client size and measured text heights into column edges,
 * entry heights, a total height and a scroll range, keeping no state between calls.
 */
#include "ui/lists/optionctrl_logic.h"

#include <algorithm>

COptionColumnGeometry ComputeOptionColumns(int clientWidth, int w, int iconSize, bool singleColumn)
{
    COptionColumnGeometry g;
    // With clientWidth 600 and w 20 the gap is 25, so the columns span 0 to 275 and 325 to 600.
    const int gap = 5 * w / 4;
    const int half = clientWidth / 2;
    if (singleColumn) {
        g.m_nLeft[0] = g.m_nLeft[1] = 0;
        g.m_nRight[0] = g.m_nRight[1] = clientWidth;
    } else {
        g.m_nLeft[0] = 0;
        g.m_nRight[0] = half - gap;
        g.m_nLeft[1] = half + gap;
        g.m_nRight[1] = clientWidth;
    }
    g.m_nTextOffset = iconSize * 4 / 3;
    g.m_nTextWidth = std::max(1, g.m_nRight[0] - g.m_nLeft[0] - g.m_nTextOffset);
    return g;
}

int ComputeOptionEntryHeight(int title, int text, int link, int t, bool compact)
{
    if (compact)
        return title + text + link + t + (t / 3) * 2;
    // With t 20 this adds 30 + 20 = 50 to the texts; the compact form adds 20 + 12 = 32.
    return title + text + link + t * 3 / 2 + (t / 2) * 2;
}

int ComputeOptionContentHeight(const std::vector<int>& heights, bool singleColumn, int clientHeight)
{
    int totals[2] = {0, 0};
    for (size_t i = 0; i < heights.size(); ++i)
        totals[GetOptionColumn(static_cast<int>(i), singleColumn)] += std::max(0, heights[i]);
    return std::max(std::max(totals[0], totals[1]), std::max(clientHeight, 1));
}

int ComputeOptionScrollMax(int contentHeight, int clientHeight)
{
    return std::max(0, contentHeight - clientHeight);
}
