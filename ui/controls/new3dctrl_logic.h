#pragma once
// Geometry of the pie chart: each value's share of the sum of the positive
// values (equal shares when that sum is 0, none for a negative value), and
// per slice its start and end point on the disc's edge and its label point.
// Angles run clockwise on the screen from the rightmost point.

#include "fw/platform.h"

const int kPieValues = 20;

struct CPieGeometry {
    double m_dShare[kPieValues] = {};
    POINT m_ptStart[kPieValues] = {};
    POINT m_ptEnd[kPieValues] = {};
    POINT m_ptLabel[kPieValues] = {};
};

// count is clamped to 0..20; the disc has centre (cx, cy) and radii rx, ry.
void ComputePieGeometry(const double* values, int count, int cx, int cy, int rx, int ry, CPieGeometry& out);
// Each channel of a slice colour less 64, at least 0.
COLORREF GetPieSideColor(COLORREF top);
