/*
 * Pure arithmetic for placing and scaling pictures in rectangles. FitRect works out a scaled size
 * and hands it to AlignRect for the position, while ThumbnailSize yields only a size and never
 * scales up.
 */
#include "ui/core/imagegeom.h"

void AlignRect(RECT& out, int flags, int width, int height, int left, int top, int right, int bottom)
{
    // Right wins over centre when both flags are set. A width of 50 centred in 0..200 gives left
    // 75 and right 125; a width of 300 keeps left 0 and runs past the edge to 300.
    if (width <= right - left) {
        if (flags & ALIGN_RIGHT)
            left = right - width;
        else if (flags & ALIGN_HCENTER)
            left += (right - left - width) / 2;
    }
    if (height <= bottom - top) {
        if (flags & ALIGN_BOTTOM)
            top = bottom - height;
        else if (flags & ALIGN_VCENTER)
            top += (bottom - top - height) / 2;
    }
    out.left = left;
    out.top = top;
    out.right = left + width;
    out.bottom = top + height;
}

void FitRect(RECT& out, int sourceWidth, int sourceHeight, int left, int top, int right, int bottom)
{
    out.left = out.top = out.right = out.bottom = 0;
    if (sourceWidth == 0 || sourceHeight == 0)
        return;
    double sh = (double)(bottom - top) / sourceHeight;
    double sw = (double)(right - left) / sourceWidth;
    // The smaller ratio keeps both sides inside. A 400 x 300 source in a 200 x 200 target has
    // ratios 0.5 and 0.67, so it becomes 200 x 150. Ratios above 1 are kept, so small sources
    // grow.
    double scale = sh < sw ? sh : sw;
    int w = (int)(sourceWidth * scale);
    int h = (int)(sourceHeight * scale);
    if (w > 2 && h > 2)
        AlignRect(out, ALIGN_HCENTER, w, h, left, top, right, bottom);
}

void ThumbnailSize(int w, int h, int maxWidth, int maxHeight, int& cx, int& cy)
{
    w = w > 1 ? w : 1;
    h = h > 1 ? h : 1;
    const double sh = static_cast<double>(maxHeight) / h;
    const double sw = static_cast<double>(maxWidth) / w;
    double scale = 1;
    if (sh >= sw && sw <= 1)
        scale = sw;
    else if (sh < sw && sh < 1)
        scale = sh;
    // Truncation can give 0 for very flat pictures: 1000 x 1 into 100 x 100 scales by 0.1 to 100 x
    // 0. A caller that creates a bitmap must raise such a side to 1.
    cx = static_cast<int>(w * scale);
    cy = static_cast<int>(h * scale);
}
