#pragma once
// Layout arithmetic of the options list: two columns (even slots left, odd
// slots right) or one, entry heights from the measured text heights, the
// content height and the scroll range.

#include <vector>

const int kOptionSlots = 40;

struct COptionColumnGeometry {
    int m_nLeft[2] = {};  // column left edges (left, right column)
    int m_nRight[2] = {};
    int m_nTextOffset = 0;  // texts start this far right of the column's left edge
    int m_nTextWidth = 0;   // width the texts are measured at
};

// t and w: height and width of "AA" in the title font.
COptionColumnGeometry ComputeOptionColumns(int clientWidth, int w, int iconSize, bool singleColumn);
// Height of an entry from its measured title, text and link heights.
int ComputeOptionEntryHeight(int title, int text, int link, int t, bool compact);
// Column of a slot: 0 left, 1 right (always 0 with one column).
inline int GetOptionColumn(int slot, bool singleColumn)
{
    return singleColumn ? 0 : (slot & 1);
}
// Larger column total, at least the client height.
int ComputeOptionContentHeight(const std::vector<int>& heights, bool singleColumn, int clientHeight);
// Largest scroll offset and the offset clipped to it.
int ComputeOptionScrollMax(int contentHeight, int clientHeight);
