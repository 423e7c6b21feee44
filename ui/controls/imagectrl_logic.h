#pragma once
// Where the picture control puts its picture (portable arithmetic).
//
// The picture is scaled by the smaller of client height / picture height
// and client width / picture width when that factor in per cent (truncated)
// is at most the zoom limit, else it keeps its natural size: with the limit
// 100 a picture is shrunk to fit and never enlarged. Alignment flags as in
// ui/core/imagegeom.h (1 centre, 2 right, 4 middle, 8 bottom; right and bottom
// keep 3 pixels from the edge); a side that does not fit starts at 0.

#include "fw/platform.h"

// The picture's rectangle in a client area of clientWidth x clientHeight;
// empty when the picture has no size.
RECT PlaceControlImage(int clientWidth, int clientHeight, int imageWidth, int imageHeight, int zoomLimit, int alignFlags);

// Side of the corner mark of a picture: min(height / 4, width / 3), raised
// to 16, cut to 32.
int CornerMarkSize(int width, int height);
