#pragma once
// The command group control apart from its window: the entries built from
// a menu's popups, their layout, the group frames around the rows that
// follow each heading, hit tests and the entry texts' mark-up.

#include <functional>
#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

// One row or heading; the control owns them.
struct CGroupEntry {
    CString m_strText;    // may carry "<b>", "<red>", "<green>"
    UINT m_nCommand = 0;  // 0 for a heading
    int m_nImage = -1;    // in the command icon strip; -1 none
    int m_nGroup = -1;    // -1 headings, 1-7 rows (row colour index)
    RECT m_rect = {};     // client coordinates
    int m_bLineBelow = 0;
    int m_bEnabled = 1;
    int m_bPostOwnId = 0;  // a click posts the control's own id

    bool IsHeading() const { return m_nCommand == 0; }
};

// A menu item as read from a menu resource: a popup with its items, or a
// command (id 0 and negative ids are separators).
struct GroupMenuItem {
    CString m_strText;
    int m_nId = 0;
    bool m_bPopup = false;
    std::vector<GroupMenuItem> m_items;
};

// Headings and rows of the popups of a menu's top level, in order: each
// popup a heading, each of its commands (positive ids) a row. A row's group
// is group when that is 0 or more, else a counter from 1 that grows by one
// per popup up to 7. translate gives the shown text, image the command's
// image number.
std::vector<CGroupEntry> BuildGroupEntries(const std::vector<GroupMenuItem>& menu, int group,
                                           const std::function<CString(const CString&)>& translate,
                                           const std::function<int(UINT)>& image);

// Sum of the heights (row height for rows, heading height for headings) + 7.
int GetGroupTotalHeight(const std::vector<CGroupEntry>& entries, int rowHeight, int headingHeight);
// Rows from the top, inset pixels in from both sides of width.
void LayoutGroupEntries(std::vector<CGroupEntry>& entries, int width, int inset, int rowHeight, int headingHeight);
// The entry with a command under the point, -1 for none (headings and
// empty space).
int HitTestGroupEntries(const std::vector<CGroupEntry>& entries, POINT point);

// The frame of a heading and the rows right after it: from gap pixels above
// the heading's bottom to gap below its last row; group is that last row's
// (0 for a heading without rows).
struct GroupFrame {
    RECT m_rect;
    int m_nGroup;
};
std::vector<GroupFrame> GetGroupFrames(const std::vector<CGroupEntry>& entries, int gap);

// An entry's text without its tags: "<b>" bold, "<red>" 0x000ACD,
// "<green>" 0x006400.
struct GroupEntryText {
    CString m_strText;
    bool m_bBold = false;
    bool m_bColored = false;
    COLORREF m_crText = 0;
};
GroupEntryText ParseGroupEntryText(const CString& text);
