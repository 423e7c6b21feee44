#include "base/gdihelpers.h"

#include "base/syshelpers.h"

BOOL CopyBitmap(HDC dc, HBITMAP source, HBITMAP* target) {
    if (!target) return FALSE;
    if (*target) {
        DeleteObject(*target);
        *target = nullptr;
    }
    BITMAP info = {};
    if (!source || !GetObjectA(source, sizeof info, &info)) return FALSE;
    HBITMAP copy = CreateCompatibleBitmap(dc, info.bmWidth, info.bmHeight);
    if (!copy) return FALSE;
    HDC from = CreateCompatibleDC(dc);
    HDC to = CreateCompatibleDC(dc);
    BOOL ok = FALSE;
    if (from && to) {
        HGDIOBJ oldFrom = SelectObject(from, source);
        HGDIOBJ oldTo = SelectObject(to, copy);
        ok = BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
    }
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    if (!ok) {
        DeleteObject(copy);
        return FALSE;
    }
    *target = copy;
    return TRUE;
}

void FillGradientRect(HDC dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap) {
        DeleteDC(memory);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    for (int line = 0; line < height; ++line) {
        HPEN pen = CreatePen(PS_SOLID, 1, GetGradientLineColor(topColor, bottomColor, line, height));
        HGDIOBJ oldPen = SelectObject(memory, pen);
        MoveToEx(memory, 0, line, nullptr);
        LineTo(memory, width, line);
        SelectObject(memory, oldPen);
        DeleteObject(pen);
    }
    BitBlt(dc, left, top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
