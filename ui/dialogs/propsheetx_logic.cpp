/*
 * Turns measured rectangles into the sheet's new size and the shifts of its pages and buttons,
 * without touching a window. Design lengths pass through CSheetUnits, so the layout scales with
 * the font. The caller measures, calls ComputeSheetGeometry, resizes, then asks for the button
 * shift and the centring.
 */
#include "ui/dialogs/propsheetx_logic.h"

#include <algorithm>

namespace {

int MulDivInt(int n, int numerator, int denominator)
{
    // The 64-bit product keeps a large n from overflowing before the division. With a character
    // width of 6, X(5) is (30 + 2) / 4 = 8.
    const long long product = (long long)n * numerator;
    // Rounded to the nearest, halves away from zero, as the system does.
    const long long half = denominator / 2;
    return (int)(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

int CSheetUnits::X(int n) const
{
    return m_nAveCharWidth ? MulDivInt(n, m_nAveCharWidth, 4) : n;
}

int CSheetUnits::Y(int n) const
{
    return m_nLineHeight ? MulDivInt(n, m_nLineHeight, 8) : n;
}

CSheetGeometryOut ComputeSheetGeometry(const CSheetGeometryIn& in, const CSheetUnits& du)
{
    CSheetGeometryOut out;
    // RECT fields are LONG, which differs from int natively.
    struct Box {
        int left, top, right, bottom;
    };
    auto box = [](const RECT& r) { return Box{(int)r.left, (int)r.top, (int)r.right, (int)r.bottom}; };
    const Box T = box(in.m_Tab);
    const Box D = box(in.m_Display);
    const Box P = box(in.m_Page);
    const Box C = box(in.m_Client);
    if (!in.m_bLeftList) {
        out.m_dx = 0;
        // g is what the page's gap lacks of 6 units. With a line height of 16, T.top 8, D.top -24,
        // D.bottom 4 and P.top 34, the gap counts as 0, g is 12 and m_dy is -24 + 12 + 56 - 4 - 8
        // = 32.
        const int g = std::max(0, du.Y(6) - std::max(0, D.top + P.top - D.bottom - T.top));
        out.m_dy = std::max(0, D.top + g + du.Y(28) - D.bottom - T.top);
        out.m_nHeight = T.bottom - T.top + du.Y(66);
        out.m_nWidth = C.right - C.left;
    } else {
        out.m_dx = du.X(114);
        out.m_dy = std::max(0, du.Y(20) + D.top - D.bottom - T.top);
        out.m_nHeight = T.bottom - T.top + du.Y(54);
        out.m_nWidth = du.X(122) + T.right - T.left;
        out.m_TitleBand = {0, 0, out.m_nWidth, du.Y(18)};
    }
    if (in.m_bHelpPane)
        out.m_nWidth += du.X(130);
    return out;
}

int GetSheetButtonShift(int oldWindowWidth, int newWindowWidth, BOOL helpPane, const CSheetUnits& du)
{
    int growth = newWindowWidth - oldWindowWidth;
    if (helpPane)
        growth -= du.X(130);
    // A window that did not grow gives -4, a shift to the left.
    return std::max(0, growth) - 4;
}

int CentreInBand(int bandTop, int bandBottom, int h)
{
    return bandTop + (bandBottom - bandTop - h) / 2;
}

CString GetSheetPageTitle(const CStringArray& pageTitles, const CStringArray& tabCaptions, int index)
{
    if (index < 0)
        return CString();
    if (index < pageTitles.GetSize() && !pageTitles[index].IsEmpty())
        return pageTitles[index];
    if (index < tabCaptions.GetSize())
        return tabCaptions[index];
    return CString();
}
