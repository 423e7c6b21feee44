#include <cstring>

#include "base/textextent.h"
#include "base/xfont.h"

void GetTextSizeMM10(SIZE* size, const char* faceName, int points, BOOL bold, const char* text)
{
    HDC dc = GetDC(nullptr);
    if (!dc) {
        *size = GetFallbackTextSizeMM10(points, text);
        return;
    }
    // The screen's resolution is read once, with the first context.
    static const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    static const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);

    int saved = SaveDC(dc);
    CXFont font;
    if (bold)
        font.CreateBoldPointFont(points * 10, faceName, dc);
    else
        font.CreatePointFont(points * 10, faceName, dc);
    if (font.GetSafeHandle())
        SelectObject(dc, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof(metrics));
    GetTextMetricsA(dc, &metrics);
    SIZE extent = {0, 0};
    const char* s = text ? text : "";
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &extent);
    RestoreDC(dc, saved);
    ReleaseDC(nullptr, dc);
    *size = ExtentToMM10(extent.cx, metrics.tmHeight + metrics.tmExternalLeading, dpiX, dpiY);
}
