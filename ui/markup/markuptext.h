#pragma once
// DrawMarkupText: the one routine that draws the short mark-up captions of
// owner-drawn statics and text controls. Leading prefixes, each taken off
// only when the text starts with it exactly (case counts), in this order:
// "<big>" 10-point height, "<b>" bold, then "<c>" centred, else "<r>"
// right-aligned, else the indent and the given format flags apply.

#include "fw/cstring.h"
#include "fw/platform.h"

// What the prefixes of a caption ask for (portable, see dlgmarkup_logic.h).
struct MarkupTextPrefixes {
    CString m_Text;  // the text without the prefixes taken off
    BOOL m_bBig = FALSE;
    BOOL m_bBold = FALSE;
    int m_nAlign = 0;  // 0 format flags and indent, 1 centre, 2 right
};
MarkupTextPrefixes ParseMarkupTextPrefixes(const CString& text);

#ifdef _WIN32
class CDC;
// panelStyle 0 a plain rectangle, 1 rounded top corners; back 0x010101
// paints no panel. font null or without a face: the 9-point UI font.
void DrawMarkupText(const CString& text, CDC* dc, COLORREF back, COLORREF textColor, UINT format,
                    const LOGFONT* font, int panelStyle, int indent, RECT rect);
#endif
