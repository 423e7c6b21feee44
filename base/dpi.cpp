/*
 * Derives a scale factor from the screen's vertical DPI and applies it in opposite directions:
 * font sizes are divided by it, pixel sizes multiplied. The DPI is read on first use and cached.
 * The ForDpi functions pass that value to the At functions, which use no shared state.
 */
#include "base/dpi.h"

#include <algorithm>
#include <atomic>

#include "base/dpi_os.h"

namespace {

std::atomic<int> g_logPixelsY{0};
std::atomic<int> g_reductionSwitch{0};

double Factor(int logPixelsY, double highest)
{
    return std::clamp(logPixelsY / 96.0, 1.0, highest);
}

}  // namespace

int GetScreenLogPixelsY()
{
    int value = g_logPixelsY.load();
    // 0 marks the cache as unread, which is how a reset forces a new read.
    if (value <= 0) {
        value = ReadScreenLogPixelsY();
        if (value <= 0)
            value = 96;
        g_logPixelsY.store(value);
    }
    return value;
}

void ResetScreenDpiForTest(int logPixelsY)
{
    g_logPixelsY.store(logPixelsY > 0 ? logPixelsY : 0);
}

int ReduceFontSizeAt(int size, int minimum, int logPixelsY)
{
    int reduced = static_cast<int>(size / Factor(logPixelsY, 1.5) + 0.5);
    return std::max(reduced, minimum);
}

SIZE ScaleSizeAt(int cx, int cy, int logPixelsY)
{
    const double f = Factor(logPixelsY, 2.0);
    SIZE result = {cx, cy};
    // 120 DPI gives exactly 1.25 and changes nothing; 144 DPI turns 100 into 150.
    if (f <= 1.25)
        return result;
    result.cx = std::max(cx, static_cast<int>(cx * f));
    result.cy = std::max(cy, static_cast<int>(cy * f));
    return result;
}

int ReduceFontSizeForDpi(int size, int minimum)
{
    return ReduceFontSizeAt(size, minimum, GetScreenLogPixelsY());
}

int ReduceFontSizeForDpiIfSet(int size)
{
    if (!g_reductionSwitch.load())
        return size;
    return ReduceFontSizeAt(size, 8, GetScreenLogPixelsY());
}

void SetFontSizeReductionSwitch(BOOL on)
{
    g_reductionSwitch.store(on ? 1 : 0);
}

SIZE ScaleSizeForDpi(int cx, int cy)
{
    return ScaleSizeAt(cx, cy, GetScreenLogPixelsY());
}
