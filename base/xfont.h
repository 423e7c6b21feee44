#pragma once
// UI fonts by point size in tenths of a point (win build only). CXFont owns
// its font and deletes it; every font it makes gets the East European
// character set (238) while the program language is Polish, so that the
// Polish letters of the ANSI texts show. The UI face is "Segoe UI" where the
// system can make it, else "MS Shell Dlg", chosen once per run.

#include "fw/cstring.h"
#include "fw/gdi.h"

class CXFont {
public:
    CXFont() = default;
    CXFont(const CXFont&) = delete;
    CXFont& operator=(const CXFont&) = delete;

    // dc converts points to logical units; null means the screen. A font
    // already held is deleted first. Nonzero on success; on failure the
    // object holds no font.
    BOOL CreatePointFont(int pointSize, const char* faceName, HDC dc = nullptr);
    BOOL CreateBoldPointFont(int pointSize, const char* faceName, HDC dc = nullptr);
    BOOL CreateFontIndirect(const LOGFONTA* logFont);

    HFONT GetSafeHandle() const { return m_font; }
    operator HFONT() const { return m_font; }
    BOOL GetLogFont(LOGFONTA* logFont) const;
    BOOL DeleteObject();
    HFONT Detach();

private:
    BOOL CreatePoint(int pointSize, const char* faceName, HDC dc, bool bold);

    CFont m_font;
};

CString GetUIFontName();

// Metrics of the point font on the screen (zeroed first; an empty face is
// the UI font). When the font cannot be made, the screen DC's own font is
// measured instead.
void GetFontTextMetrics(TEXTMETRICA* metrics, int pointSize, const char* faceName);
// The point font's LOGFONT (zeroed, and left so when it cannot be made).
void GetPointFontLogFont(LOGFONTA* logFont, int pointSize, const char* faceName);
