/*
 * Measures text with GDI on the screen's device context and falls back to the Helvetica estimate
 * when none is available. GetTextSizeMM10 measures a whole string at once, while Measure records
 * the widths of single bytes for the cache to add up. Both create the font at the same size and
 * widen by the same 3 %, so their results stay comparable.
 */
#include <algorithm>
#include <cstring>

#include "base/textextent.h"
#include "base/xfont.h"

void GetTextSizeMM10(SIZE* size, const char* faceName, int points, BOOL bold, const char* text)
{
    HDC dc = GetDC(nullptr);
    if (!dc) {
        *size = GetFallbackTextSizeMM10(points, text, bold);
        return;
    }
    // The screen's resolution is read once, with the first context.
    static const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    static const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);

    TEXTMETRICA metrics;
    // Zeroed so that a failing GetTextMetricsA gives height 0 instead of random values.
    std::memset(&metrics, 0, sizeof(metrics));
    SIZE extent = {0, 0};
    {
        // The inner block destroys select and then font before the context they were made with is
        // released.
        CXFont font;
        if (bold)
            font.CreateBoldPointFont(points * 10, faceName, dc);
        else
            font.CreatePointFont(points * 10, faceName, dc);
        CDCSelect select(dc, font.GetSafeHandle());
        GetTextMetricsA(dc, &metrics);
        const char* s = text ? text : "";
        GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &extent);
    }
    ReleaseDC(nullptr, dc);
    *size = ExtentToMM10(extent.cx, metrics.tmHeight + metrics.tmExternalLeading, dpiX, dpiY);
}

void CTextWidthCache::Measure(Table& table)
{
    HDC dc = GetDC(nullptr);
    if (!dc) {
        for (int c = 0; c < 256; ++c)
            table.m_widths[c] = GetHelveticaCharWidth(static_cast<unsigned char>(c), table.m_bBold != FALSE);
        // The widths are thousandths of an em here but pixels below, so each branch must set its
        // own factor along with them.
        table.m_dPerUnit = table.m_nPoints * 35.4 / 10000;
        return;
    }
    static const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    {
        CXFont font;
        if (table.m_bBold)
            font.CreateBoldPointFont(table.m_nPoints * 10, table.m_strFace, dc);
        else
            font.CreatePointFont(table.m_nPoints * 10, table.m_strFace, dc);
        CDCSelect select(dc, font.GetSafeHandle());
        // One extent per character: the same advance widths the text extent sums.
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            SIZE extent = {0, 0};
            GetTextExtentPoint32A(dc, &ch, 1, &extent);
            // Byte 0 ends a text and so never adds to a width.
            table.m_widths[c] = c == 0 ? 0 : extent.cx;
        }
    }
    ReleaseDC(nullptr, dc);
    // At 96 dpi this is about 2.725 per pixel, so 100 pixels give 272, as in ExtentToMM10.
    table.m_dPerUnit = 254.0 / std::max(dpiX, 72) * 1.03;
}
