/*
 * Reads the value from a device context of the whole screen, given back before returning.
 */
#include "base/dpi_os.h"
#include "fw/platform.h"

int ReadScreenLogPixelsY()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return 0;
    int value = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return value;
}
