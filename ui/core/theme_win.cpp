/*
 * Draws the kit's vertical gradient with GDI and finds the hand cursor, trying the system's before
 * the theme's own.
 */
#include "ui/core/theme.h"
#include "fw/gdi.h"

namespace {

BYTE Lighter(BYTE channel)
{
    // 200 becomes 220; 240 would be 264 and is capped, since the cast to BYTE would wrap it to 8.
    int v = (int)(channel * 1.1);
    return (BYTE)(v > 255 ? 255 : v);
}

}  // namespace

BOOL FillGradient(CDC* dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom)
{
    if (bottomColor == 1) {
        // The bottom takes the colour before the top is lightened.
        bottomColor = topColor;
        topColor = RGB(Lighter(GetRValue(topColor)), Lighter(GetGValue(topColor)), Lighter(GetBValue(topColor)));
    }
    TRIVERTEX v[2] = {};
    v[0].x = left;
    v[0].y = top;
    // TRIVERTEX channels are 16 bits wide, so 0xFF goes in as 0xFF00.
    v[0].Red = (COLOR16)(GetRValue(topColor) << 8);
    v[0].Green = (COLOR16)(GetGValue(topColor) << 8);
    v[0].Blue = (COLOR16)(GetBValue(topColor) << 8);
    v[1].x = right;
    v[1].y = bottom;
    v[1].Red = (COLOR16)(GetRValue(bottomColor) << 8);
    v[1].Green = (COLOR16)(GetGValue(bottomColor) << 8);
    v[1].Blue = (COLOR16)(GetBValue(bottomColor) << 8);
    GRADIENT_RECT rect = {0, 1};
    return ::GradientFill(dc->m_hDC, v, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

HCURSOR GetKitHandCursor()
{
    HCURSOR hand = ::LoadCursor(nullptr, IDC_HAND);
    if (!hand)
        hand = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(GetThemeBitmap(THEME_BMP_HAND_CURSOR)));
    return hand;
}
