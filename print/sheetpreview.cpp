/*
 * Fits an A4 sheet into a control's client area and converts between label cells and pixels.
 * ComputeSheetPreview builds the geometry; GetSheetPreviewCell derives outlines from it and
 * HitTestSheetPreview finds the cell at a point, so both need the same geometry to agree.
 * Positions stay in tenths of a pixel until the last division.
 */
#include "print/sheetpreview.h"

#include <algorithm>

namespace {

const int kA4Width = 210;
const int kA4Height = 297;

}  // namespace

CSheetPreviewGeometry ComputeSheetPreview(const RECT& client, const int margins[4], int columns, int rows)
{
    CSheetPreviewGeometry g;
    g.columns = std::max(1, columns);
    g.rows = std::max(1, rows);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return g;
    // Pixels per millimetre, set by the tighter direction. A client of 420 by 700 gives 2: the
    // sheet takes the full width and is 594 high.
    const double scale = std::min(double(height) / kA4Height, double(width) / kA4Width);
    g.sheet = client;
    if (double(height) / width > double(kA4Height) / kA4Width)
        g.sheet.bottom = client.top + int(kA4Height * scale);
    else
        g.sheet.right = client.left + int(kA4Width * scale);
    // The grid spans the sheet drawn, not the whole control, so a control
    // wider or taller than A4 shows every cell.
    const auto tenths = [scale](int mm) { return int(mm * scale * 10); };
    g.left10 = int(g.sheet.left) * 10 + tenths(margins[0]);
    g.top10 = int(g.sheet.top) * 10 + tenths(margins[1]);
    // Margins wider than the sheet would give a negative step; with 0 the hit test finds no cell.
    g.stepX10 = std::max(0, int((g.sheet.right * 10 - tenths(margins[2]) - g.left10) / g.columns));
    g.stepY10 = std::max(0, int((g.sheet.bottom * 10 - tenths(margins[3]) - g.top10) / g.rows));
    return g;
}

RECT GetSheetPreviewCell(const CSheetPreviewGeometry& g, int index)
{
    const int column = index % g.columns;
    const int row = index / g.columns;
    RECT r;
    r.left = (g.left10 + column * g.stepX10) / 10;
    r.top = (g.top10 + row * g.stepY10) / 10;
    // The added pixel makes neighbours overlap on their border, since right and bottom are
    // exclusive. With left10 0 and stepX10 255, cell 0 spans 0 to 26 and cell 1 starts at 25.
    r.right = (g.left10 + (column + 1) * g.stepX10) / 10 + 1;
    r.bottom = (g.top10 + (row + 1) * g.stepY10) / 10 + 1;
    r.left = std::max<LONG>(r.left, g.sheet.left);
    r.top = std::max<LONG>(r.top, g.sheet.top);
    r.right = std::min<LONG>(r.right, g.sheet.right);
    r.bottom = std::min<LONG>(r.bottom, g.sheet.bottom);
    return r;
}

int HitTestSheetPreview(const CSheetPreviewGeometry& g, POINT pt)
{
    if (g.stepX10 <= 0 || g.stepY10 <= 0 || g.sheet.right <= g.sheet.left)
        return -1;
    const int x10 = pt.x * 10 - g.left10;
    const int y10 = pt.y * 10 - g.top10;
    // Tested before dividing, because integer division rounds towards zero and a point just left
    // of the grid would land in column 0.
    if (x10 < 0 || y10 < 0)
        return -1;
    const int column = x10 / g.stepX10;
    const int row = y10 / g.stepY10;
    if (column >= g.columns || row >= g.rows)
        return -1;
    return row * g.columns + column;
}

SIZE FitSizeToA4(SIZE size)
{
    SIZE out = size;
    if (size.cx <= 0 || size.cy <= 0)
        return SIZE{0, 0};
    // Cross-multiplying compares the proportions without rounding, in 64 bits against overflow.
    // For 500 by 594, 148500 exceeds 124740, so the width shrinks to 420.
    if (static_cast<long long>(size.cx) * kA4Height > static_cast<long long>(size.cy) * kA4Width)
        out.cx = int(static_cast<long long>(size.cy) * kA4Width / kA4Height);
    else
        out.cy = int(static_cast<long long>(size.cx) * kA4Height / kA4Width);
    return out;
}
