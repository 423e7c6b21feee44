/*
 * Copies bitmaps and paints gradients by drawing into a memory bitmap first. In both functions a
 * failed step ends the work early, and the result is handed over only after the drawing is done.
 */
#include "base/gdihelpers.h"

#include "base/syshelpers.h"

BOOL CopyBitmap(HDC dc, HBITMAP source, CBitmap* target)
{
    if (!target) return FALSE;
    // The old bitmap goes first, so target is empty after a failure. The source must therefore not
    // be target's own bitmap.
    target->DeleteObject();
    BITMAP info = {};
    if (!source || !GetObjectA(source, sizeof info, &info)) return FALSE;
    CBitmap copy;
    if (!copy.Attach(CreateCompatibleBitmap(dc, info.bmWidth, info.bmHeight))) return FALSE;
    BOOL ok = FALSE;
    {
        CMemoryDC from(dc, source);
        CMemoryDC to(dc, copy);
        if (from.GetSafeHdc() && to.GetSafeHdc())
            ok = BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
    }
    // Until here copy owns the new bitmap; Detach passes it to target, so only one of them holds
    // it.
    if (!ok) return FALSE;
    target->Attach(copy.Detach());
    return TRUE;
}

void FillGradientRect(HDC dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom)
{
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) return;
    CBitmap bitmap;
    if (!bitmap.Attach(CreateCompatibleBitmap(dc, width, height))) return;
    CMemoryDC memory(dc, bitmap);
    if (!memory.GetSafeHdc()) return;
    for (int line = 0; line < height; ++line) {
        const CPen pen(PS_SOLID, 1, GetGradientLineColor(topColor, bottomColor, line, height));
        // Declared after pen, select is destroyed first in each round, so it never outlives the
        // pen it refers to.
        CDCSelect select(memory, pen);
        MoveToEx(memory, 0, line, nullptr);
        // LineTo leaves out its end point, so ending at width fills the columns 0 to width - 1.
        LineTo(memory, width, line);
    }
    BitBlt(dc, left, top, width, height, memory, 0, 0, SRCCOPY);
}
