#pragma once
// Placing pictures in rectangles (no drawing; portable).
//
// Alignment flags: 1 centre horizontally, 2 right-align, 4 centre
// vertically, 8 bottom-align; 0 = top-left. A side that does not fit stays
// at the left or top edge.

#include "fw/platform.h"

enum {
    ALIGN_HCENTER = 1,
    ALIGN_RIGHT = 2,
    ALIGN_VCENTER = 4,
    ALIGN_BOTTOM = 8,
};

void AlignRect(RECT& out, int flags, int width, int height, int left, int top, int right, int bottom);
// The source scaled to fit the target, aspect kept, centred horizontally at
// the top; the empty rectangle when the source has no size or the result is
// not more than 2 pixels in either direction.
void FitRect(RECT& out, int sourceWidth, int sourceHeight, int left, int top, int right, int bottom);
// The size a w x h picture gets when it is shrunk to fit maxWidth x
// maxHeight: never enlarged, aspect kept, cut to integers (a side of 0 or 1
// counts as 1).
void ThumbnailSize(int w, int h, int maxWidth, int maxHeight, int& cx, int& cy);
