/*
 * Splits the caption list, places the tabs in a row and finds the tab under a point, on arrays the
 * caller owns. Index i means the same tab in all of them.
 */
#include "ui/controls/tabctrls_logic.h"

#include <algorithm>

#include "base/tokenizer.h"

int SplitTabCaptions(const CString& text, CString* captions)
{
    CTokenizer t(text.GetString(), "|");
    int n = std::min(t.m_nCount, kMaxTabs);
    for (int i = 0; i < n; i++)
        captions[i] = t.GetItem(i);
    return n;
}

void LayoutTabs(const TabLayoutParams& p, const SIZE* textSizes, const BOOL* visible, int count, RECT* rects)
{
    const bool rtl = (p.flags & kTabRightToLeft) != 0;
    // x is the running edge. With left 0, pad 20 and text widths 30 and 50, the tabs span 20-70
    // and 70-140.
    int x = rtl ? p.client.right - p.pad.cx : p.client.left + (p.flat ? 0 : p.pad.cx);
    for (int i = 0; i < count; i++) {
        RECT& r = rects[i];
        if (!visible[i]) {
            // An empty rectangle holds no point, so a hidden tab is never hit, and it takes no
            // room.
            r = RECT{0, 0, 0, 0};
            continue;
        }
        int w = textSizes[i].cx + p.pad.cx;
        int h = textSizes[i].cy;
        if (p.flags & kTabBottom) {
            r.top = p.client.bottom - h - 8;
            r.bottom = p.client.bottom - (p.flat ? 0 : 1);
        } else {
            r.top = p.client.top;
            r.bottom = std::min<int>(p.client.top + h + p.extra, p.client.bottom);
        }
        if (rtl) {
            r.right = x;
            r.left = x - w;
            x = r.left;
        } else {
            r.left = x;
            r.right = x + w;
            x = r.right;
        }
    }
}

int HitTestRects(const RECT* rects, int count, int x, int y)
{
    for (int i = 0; i < count; i++) {
        const RECT& r = rects[i];
        // Right and bottom are exclusive, so a shared edge belongs to one tab.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return i;
    }
    return -1;
}
