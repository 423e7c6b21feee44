#pragma once
// Helpers shared by the kit's window tests.

#include <functional>

#include "fw/gdi.h"

namespace kittest {

// A screen bitmap of width x height: the left keyColumns columns in key,
// the rest in fill.
inline HBITMAP MakeKeyedPicture(int width, int height, int keyColumns, COLORREF key, COLORREF fill)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT keyed = { 0, 0, keyColumns, height }, rest = { keyColumns, 0, width, height };
    ::SetBkColor(dc, key);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &keyed, nullptr, 0, nullptr);
    ::SetBkColor(dc, fill);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rest, nullptr, 0, nullptr);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return bitmap;
}

inline COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    COLORREF c = ::GetPixel(dc, x, y);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return c;
}

// A child's rectangle in its parent's client coordinates.
inline RECT ChildRectInParent(HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, ::GetParent(child), (POINT*)&r, 2);
    return r;
}

inline SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof(bm), &bm);
    SIZE s = { bm.bmWidth, bm.bmHeight };
    return s;
}

// Pixels of the bitmap an SS_BITMAP static shows that are wrong: in the
// left keyColumns (scaled with the bitmap) the background under the static
// (background(x, y) in the dialog's client coordinates) must show, in the
// rest fill. -1 when the static shows no bitmap.
inline int WrongStaticPixels(HWND child, int keyColumns, int pictureWidth, COLORREF fill,
                             const std::function<COLORREF(int x, int y)>& background)
{
    HBITMAP shown = (HBITMAP)::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0);
    if (!shown)
        return -1;
    const RECT at = ChildRectInParent(child);
    const SIZE size = BitmapSize(shown);
    const int keyed = keyColumns * size.cx / pictureWidth;
    int wrong = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            if (x == keyed - 1 || x == keyed)
                continue;  // scaled: the edge may be mixed
            COLORREF want = x < keyed ? background(at.left + x, at.top + y) : fill;
            wrong += BitmapPixel(shown, x, y) != want ? 1 : 0;
        }
    return wrong;
}

}  // namespace kittest
