#pragma once
// The arithmetic of the sheet preview control (an A4 sheet with its label
// grid, where the user may click the label to start with), in pixels of
// the control's client area. Counts below 1 are taken as 1, so a broken
// setting never divides by zero; steps are kept in tenths of a pixel so
// that rounding does not add up across the grid.

#include "fw/platform.h"

struct CSheetPreviewGeometry {
    RECT sheet = {0, 0, 0, 0};  // empty: nothing is drawn
    int columns = 1;
    int rows = 1;
    // Tenths of a pixel.
    int left10 = 0, top10 = 0;
    int stepX10 = 0, stepY10 = 0;
};

// margins: left, top, right, bottom in mm.
CSheetPreviewGeometry ComputeSheetPreview(const RECT& client, const int margins[4], int columns, int rows);
// The cell's outline (neighbours share their border), clipped to the
// sheet; index counted row by row from 0.
RECT GetSheetPreviewCell(const CSheetPreviewGeometry& g, int index);
// The cell under the point, or -1 outside the grid.
int HitTestSheetPreview(const CSheetPreviewGeometry& g, POINT pt);
// The largest size of A4 proportions (210 : 297) inside the given size.
SIZE FitSizeToA4(SIZE size);
