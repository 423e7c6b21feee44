/*
 * Gives a bitmap static a picture scaled for the DPI with the dialog's background already painted
 * under it. The control's bitmap is copied, resized and drawn over that background into a new
 * screen bitmap, which then replaces the control's image. The caller owns the returned handle; on
 * null the control still shows its old picture.
 */
#include "ui/core/staticbitmap.h"

#include "base/gdihelpers.h"
#include "ui/core/bitmapx.h"
#include "ui/dialogs/kitchildren.h"

HBITMAP PrepareStaticBitmap(HWND child, HWND dialog, int dpi,
                            const std::function<void(CDC* dc, const RECT& under)>& paintBackground)
{
    HBITMAP current = (HBITMAP)::SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0);
    if (!current)
        return nullptr;
    HDC screen = ::GetDC(dialog);
    CNewBitmapX picture;
    BOOL copied = CopyBitmap(screen, current, &picture);
    ::ReleaseDC(dialog, screen);
    if (!copied)
        return nullptr;
    BITMAP bm{};
    picture.GetBitmap(&bm);
    // Only the height is computed: 40 pixels at 120 DPI become 50.
    if (dpi > 100 && !picture.Resize(kKitMaskColor, -1, bm.bmHeight * dpi / 96))
        return nullptr;
    const CSize size = picture.GetSize();

    const RECT at = ChildRectInClient(child, dialog);
    CNewBitmapX shown;
    if (!shown.CreateScreenBitmap(size.cx, size.cy))
        return nullptr;
    {
        CDC memory;
        if (!memory.CreateCompatibleDC(nullptr))
            return nullptr;
        CDCSelect select(&memory, &shown);
        // The shift lets paintBackground work in dialog coordinates: for a static at (30, 20),
        // that point lands on pixel (0, 0).
        POINT origin;
        ::SetViewportOrgEx(memory.m_hDC, -at.left, -at.top, &origin);
        const RECT under = {at.left, at.top, at.left + size.cx, at.top + size.cy};
        paintBackground(&memory, under);
        ::SetViewportOrgEx(memory.m_hDC, origin.x, origin.y, nullptr);
        if (!picture.Draw(&memory, kKitMaskColor, 0, 0))
            return nullptr;
    }
    HBITMAP result = (HBITMAP)shown.Detach();
    ::SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)result);
    return result;
}
