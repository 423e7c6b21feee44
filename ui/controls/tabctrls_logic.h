#pragma once
// Layout arithmetic of the tab strip, free of windows so both builds test it.

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

const int kMaxTabs = 30;

// Layout flags of CMyTabCtrl.
const int kTabRightToLeft = 2;
const int kTabBottom = 8;

// The captions of a "|"-separated list: n separators give n + 1 captions,
// only the first kMaxTabs are kept. Returns the count.
int SplitTabCaptions(const CString& text, CString* captions);

struct TabLayoutParams {
    RECT client = {0, 0, 0, 0};
    SIZE pad = {20, 2};  // scaled (20, 2)
    int extra = 9;       // scaled 9
    int flags = kTabBottom;
    BOOL flat = FALSE;
};

// Places count tabs of the given text sizes one after the other; an
// invisible tab gets an empty rectangle.
void LayoutTabs(const TabLayoutParams& p, const SIZE* textSizes, const BOOL* visible, int count, RECT* rects);

// Index of the first rectangle holding the point, -1 for none.
int HitTestRects(const RECT* rects, int count, int x, int y);
