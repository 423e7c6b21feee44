/*
 * Supplies the card metrics from the system's screen width and the average character width of the
 * DPI-reduced UI font.
 */
#include "store/stammdaten.h"

#include <windows.h>

#include "base/dpi.h"
#include "base/xfont.h"

void GetCardScreenMetrics(int& screenWidth, int& averageCharWidth)
{
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    TEXTMETRICA metrics;
    GetFontTextMetrics(&metrics, ReduceFontSizeForDpi(100, 90), "");
    averageCharWidth = metrics.tmAveCharWidth;
}
