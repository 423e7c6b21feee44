/*
 * Works out, from plain numbers and without any window or drawing, where a picture goes in a
 * client area and how large its corner mark is.
 */
#include "ui/controls/imagectrl_logic.h"

RECT PlaceControlImage(int clientWidth, int clientHeight, int imageWidth, int imageHeight, int zoomLimit, int alignFlags)
{
    RECT r = {0, 0, 0, 0};
    if (imageWidth <= 0 || imageHeight <= 0)
        return r;
    const double vertical = (double)clientHeight / imageHeight;
    const double horizontal = (double)clientWidth / imageWidth;
    const double factor = vertical >= horizontal ? horizontal : vertical;
    int width = imageWidth, height = imageHeight;
    // A 400x400 picture in 200x100 has the factor 0.25 and becomes 100x100; a 50x50 one in 200x200
    // has 4.0, over a limit of 100, and stays 50x50.
    if ((long long)(factor * 100) <= zoomLimit) {
        width = (int)(imageWidth * factor);
        height = (int)(imageHeight * factor);
    }
    int x = 0, y = 0;
    if (alignFlags & 1)
        x = (clientWidth - width) / 2;
    else if (alignFlags & 2)
        x = clientWidth - width - 3;
    if (alignFlags & 4)
        y = (clientHeight - height) / 2;
    else if (alignFlags & 8)
        y = clientHeight - height - 3;
    // A picture that fills the width and is aligned right gives -3 here.
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    r.left = x;
    r.top = y;
    r.right = x + width;
    r.bottom = y + height;
    return r;
}

int CornerMarkSize(int width, int height)
{
    // 200x100 gives min(25, 66) = 25.
    int t = height / 4 < width / 3 ? height / 4 : width / 3;
    if (t < 16)
        t = 16;
    if (t > 32)
        t = 32;
    return t;
}
