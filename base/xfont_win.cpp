/*
 * Builds GDI fonts from a size in tenths of a point and reads their metrics and LOGFONT back.
 * CreatePoint has MakePointFont make a trial font, takes its LOGFONT, changes weight and character
 * set there, and creates the final font from the result. The two free functions at the end go
 * through CXFont, so they describe a font with the same character set choice.
 */
#include "base/xfont.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/basetexts.h"

namespace {

const int kPolish = 6;
const BYTE kEastEuropeCharset = 238;

void ApplyLanguageCharset(LOGFONTA& lf)
{
    if (GetLanguageIndex() == kPolish)
        lf.lfCharSet = kEastEuropeCharset;
}

// The framework's point font: the height in tenths of a point converted to
// the device's logical units.
HFONT MakePointFont(int pointSize, const char* faceName, HDC dc)
{
    HDC screen = nullptr;
    if (!dc)
        dc = screen = GetDC(nullptr);
    if (!dc)
        return nullptr;
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof(lf));
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        lstrcpynA(lf.lfFaceName, faceName, LF_FACESIZE);
    // 720 is 72 points per inch times ten: at 96 dpi, size 80 gives 96 * 80 / 720 = 10.67, rounded
    // to 11 pixels.
    POINT pt = {0, MulDiv(GetDeviceCaps(dc, LOGPIXELSY), pointSize, 720)};
    POINT origin = {0, 0};
    DPtoLP(dc, &pt, 1);
    // Mapping the origin too cancels any window or viewport offset and leaves the pure distance.
    DPtoLP(dc, &origin, 1);
    // A negative height asks for the character height, without internal leading.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    if (screen)
        ReleaseDC(nullptr, screen);
    return ::CreateFontIndirectA(&lf);
}

}  // namespace

BOOL CXFont::DeleteObject()
{
    return m_font.DeleteObject();
}

HFONT CXFont::Detach()
{
    return (HFONT)m_font.Detach();
}

BOOL CXFont::GetLogFont(LOGFONTA* logFont) const
{
    return m_font.GetLogFont(logFont) == sizeof(LOGFONTA);
}

BOOL CXFont::CreatePoint(int pointSize, const char* faceName, HDC dc, bool bold)
{
    DeleteObject();
    LOGFONTA lf;
    {
        // The trial font goes at the end of this block; only its LOGFONT is needed further on.
        CFont trial;
        if (!trial.Attach(MakePointFont(pointSize, faceName, dc)) || trial.GetLogFont(&lf) != sizeof(lf))
            return FALSE;
    }
    if (bold)
        lf.lfWeight = FW_BOLD;
    ApplyLanguageCharset(lf);
    return m_font.CreateFontIndirect(&lf);
}

BOOL CXFont::CreatePointFont(int pointSize, const char* faceName, HDC dc)
{
    return CreatePoint(pointSize, faceName, dc, false);
}

BOOL CXFont::CreateBoldPointFont(int pointSize, const char* faceName, HDC dc)
{
    return CreatePoint(pointSize, faceName, dc, true);
}

BOOL CXFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    DeleteObject();
    if (!logFont)
        return FALSE;
    // A copy, so that the character set change leaves the caller's structure alone.
    LOGFONTA lf = *logFont;
    ApplyLanguageCharset(lf);
    return m_font.CreateFontIndirect(&lf);
}

CString GetUIFontName()
{
    static std::once_flag once;
    static CString face;
    // Chosen by the first caller; others arriving meanwhile wait until face is set.
    std::call_once(once, [] {
        CFont trial;
        if (trial.Attach(MakePointFont(80, "Segoe UI", nullptr))) {
            face = "Segoe UI";
        } else {
            face = "MS Shell Dlg";
        }
    });
    return face;
}

void GetFontTextMetrics(TEXTMETRICA* metrics, int pointSize, const char* faceName)
{
    std::memset(metrics, 0, sizeof(*metrics));
    CString face = faceName && *faceName ? CString(faceName) : GetUIFontName();
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    CXFont font;
    font.CreatePointFont(pointSize, face, nullptr);
    {
        // The block ends the selection before the DC is released and the font deleted.
        CDCSelect select(dc, font);
        GetTextMetricsA(dc, metrics);
    }
    ReleaseDC(nullptr, dc);
}

void GetPointFontLogFont(LOGFONTA* logFont, int pointSize, const char* faceName)
{
    std::memset(logFont, 0, sizeof(*logFont));
    CString face = faceName && *faceName ? CString(faceName) : GetUIFontName();
    CXFont font;
    if (font.CreatePointFont(pointSize, face, nullptr))
        font.GetLogFont(logFont);
}
