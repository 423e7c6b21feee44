#pragma once
// The picture of an SS_BITMAP static in a kit dialog or page. Kit bitmaps
// mark transparent pixels with kKitMaskColor; a static would show them
// magenta, so the static gets a copy drawn onto the dialog's background
// under it, scaled by dpi / 96 above 100 DPI.

#include <functional>

#include "fw/gdi.h"

// paintBackground paints the dialog's background on the DC in the dialog's
// client coordinates, limited to the rectangle it is given. Returns the
// bitmap now set on the static (the caller deletes it after the static is
// gone), or null when the static shows no bitmap or GDI failed.
HBITMAP PrepareStaticBitmap(HWND child, HWND dialog, int dpi,
                            const std::function<void(CDC* dc, const RECT& under)>& paintBackground);
