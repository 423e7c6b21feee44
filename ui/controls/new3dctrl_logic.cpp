/*
 * Turns values into shares of a whole and then into points on an ellipse, going round once with
 * each slice starting where the last one drawn ended.
 */
#include "ui/controls/new3dctrl_logic.h"

#include <cmath>

namespace {
const double kPi = 3.14159265358979323846;

POINT OnEllipse(int cx, int cy, double rx, double ry, double fraction)
{
    const double a = 2.0 * kPi * fraction;
    // Screen y grows downward, so a fraction of 0.25 is the lowest point.
    return POINT{static_cast<LONG>(cx + rx * std::cos(a)), static_cast<LONG>(cy + ry * std::sin(a))};
}
}  // namespace

void ComputePieGeometry(const double* values, int count, int cx, int cy, int rx, int ry, CPieGeometry& out)
{
    out = CPieGeometry();
    if (count < 0)
        count = 0;
    if (count > kPieValues)
        count = kPieValues;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i] > 0 ? values[i] : 0;
    // Values 1, -5 and 3 give 0.25, 0 and 0.75; four zeros give 0.25 each.
    for (int i = 0; i < count; ++i)
        out.m_dShare[i] = sum > 0 ? (values[i] > 0 ? values[i] / sum : 0) : 1.0 / count;
    // The last slice with a share ends exactly at the starting point, so rounding in the running
    // sum leaves no gap.
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (out.m_dShare[i] > 0)
            last = i;
    }
    double before = 0;
    POINT previous = {cx + rx, cy};
    for (int i = 0; i < count; ++i) {
        const double share = out.m_dShare[i];
        if (share <= 0)
            continue;
        out.m_ptStart[i] = previous;
        out.m_ptEnd[i] = i == last ? POINT{cx + rx, cy} : OnEllipse(cx, cy, rx, ry, before + share);
        out.m_ptLabel[i] = OnEllipse(cx, cy, 2.0 * rx / 3.0, 2.0 * ry / 3.0, before + share / 2.0);
        previous = out.m_ptEnd[i];
        before += share;
    }
}

COLORREF GetPieSideColor(COLORREF top)
{
    auto less = [](int c) { return c >= 64 ? c - 64 : 0; };
    return RGB(less(GetRValue(top)), less(GetGValue(top)), less(GetBValue(top)));
}
