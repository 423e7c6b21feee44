/*
 * Flattens a menu into one list of headings and rows and works out its geometry: total height,
 * rectangles, hits and frames. A row belongs to the nearest heading before it, by position in the
 * list alone, so the order must be kept. LayoutGroupEntries has to run before hit tests and
 * frames, which read the rectangles it stores.
 */
#include "ui/cmdbar/groupctrl_logic.h"

#include <algorithm>

namespace {
const int kLastGroup = 7;
}

std::vector<CGroupEntry> BuildGroupEntries(const std::vector<GroupMenuItem>& menu, int group,
                                           const std::function<CString(const CString&)>& translate,
                                           const std::function<int(UINT)>& image)
{
    std::vector<CGroupEntry> entries;
    int counter = 1;
    for (const GroupMenuItem& popup : menu) {
        if (!popup.m_bPopup)
            continue;
        CGroupEntry heading;
        heading.m_strText = translate(popup.m_strText);
        entries.push_back(heading);
        for (const GroupMenuItem& item : popup.m_items) {
            if (item.m_bPopup || item.m_nId <= 0)
                continue;
            CGroupEntry row;
            row.m_strText = translate(item.m_strText);
            row.m_nCommand = static_cast<UINT>(item.m_nId);
            row.m_nImage = image(row.m_nCommand);
            row.m_nGroup = group >= 0 ? group : counter;
            entries.push_back(row);
        }
        // A popup without commands uses up a number too. From the seventh popup on, the rows share
        // group 7.
        counter = std::min(kLastGroup, counter + 1);
    }
    return entries;
}

int GetGroupTotalHeight(const std::vector<CGroupEntry>& entries, int rowHeight, int headingHeight)
{
    int total = 7;
    for (const CGroupEntry& e : entries)
        total += e.IsHeading() ? headingHeight : rowHeight;
    return total;
}

void LayoutGroupEntries(std::vector<CGroupEntry>& entries, int width, int inset, int rowHeight, int headingHeight)
{
    int y = 0;
    for (CGroupEntry& e : entries) {
        const int h = e.IsHeading() ? headingHeight : rowHeight;
        e.m_rect = RECT{inset, y, width - inset, y + h};
        y += h;
    }
}

int HitTestGroupEntries(const std::vector<CGroupEntry>& entries, POINT point)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const CGroupEntry& e = entries[i];
        if (e.IsHeading())
            continue;
        // Right and bottom edges lie outside: between rows at 0 to 28 and 28 to 56, a point at y
        // 28 hits the second.
        if (point.x >= e.m_rect.left && point.x < e.m_rect.right && point.y >= e.m_rect.top &&
            point.y < e.m_rect.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<GroupFrame> GetGroupFrames(const std::vector<CGroupEntry>& entries, int gap)
{
    std::vector<GroupFrame> frames;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].IsHeading())
            continue;
        const RECT& head = entries[i].m_rect;
        size_t last = i;
        while (last + 1 < entries.size() && !entries[last + 1].IsHeading())
            ++last;
        GroupFrame frame;
        // With a gap of 3, a heading ending at 40 and a last row ending at 96 give a frame from 37
        // to 99. Without rows, last is the heading itself and the frame is a strip 6 high.
        frame.m_rect = RECT{head.left, head.bottom - gap, head.right, entries[last].m_rect.bottom + gap};
        frame.m_nGroup = last > i ? entries[last].m_nGroup : 0;
        frames.push_back(frame);
    }
    return frames;
}

GroupEntryText ParseGroupEntryText(const CString& text)
{
    GroupEntryText out;
    out.m_strText = text;
    if (out.m_strText.Replace("<b>", "") > 0)
        out.m_bBold = true;
    if (out.m_strText.Replace("<red>", "") > 0) {
        out.m_bColored = true;
        out.m_crText = 0x000ACD;
    }
    // The replacement comes first in the condition, so the tag is removed even when "<red>" has
    // already set the colour.
    if (out.m_strText.Replace("<green>", "") > 0 && !out.m_bColored) {
        out.m_bColored = true;
        out.m_crText = 0x006400;
    }
    return out;
}
