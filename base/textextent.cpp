#include "base/textextent.h"

#include <algorithm>

#include "base/helvetica_widths.h"

int GetHelveticaBoldWidth(const char* text)
{
    int sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p >= kHelveticaBoldFirst && *p <= kHelveticaBoldLast)
            sum += kHelveticaBoldWidths[*p - kHelveticaBoldFirst];
        else
            sum += 500;
    }
    return sum;
}

SIZE GetFallbackTextSizeMM10(int points, const char* text)
{
    const double sum = GetHelveticaBoldWidth(text);
    SIZE size;
    size.cx = static_cast<LONG>(sum * points * 35.4 / 10000);
    size.cy = static_cast<LONG>((points + points * 200 / 1000) * 35.4 / 10);
    return size;
}

SIZE ExtentToMM10(int extentWidth, int lineHeight, int dpiX, int dpiY)
{
    const double perPixelX = 254.0 / std::max(dpiX, 72);
    const double perPixelY = 254.0 / std::max(dpiY, 72);
    SIZE size;
    size.cx = static_cast<LONG>(extentWidth * perPixelX * 1.03);
    size.cy = static_cast<LONG>(lineHeight * perPixelY);
    return size;
}
