/*
 * Draws a caption in three stages: the optional panel, the font built from the caller's or the
 * default one plus the prefixes, then the text. The device context's state is held by a guard for
 * the whole call.
 */
#include "ui/markup/markuptext.h"

#include "base/basetexts.h"
#include "base/xfont.h"
#include "fw/gdi.h"
#include "ui/core/kitmessages.h"

void DrawMarkupText(const CString& text, CDC* dc, COLORREF back, COLORREF textColor, UINT format,
                    const LOGFONT* font, int panelStyle, int indent, RECT rect)
{
    if (!dc)
        return;
    CXFont made;  // outlives the state below, which deselects it
    CDCState state(dc);
    if (back != kKitTransparent) {
        CBrush brush(back);
        CPen pen(PS_SOLID, 1, back);
        CDCSelect selBrush(dc, &brush);
        CDCSelect selPen(dc, &pen);
        if (panelStyle == 1) {
            dc->RoundRect(rect.left, rect.top, rect.right, rect.bottom, 5, 5);
            // Starts 6 pixels down and covers the lower rounded corners, so only the top ones stay
            // round.
            dc->Rectangle(rect.left, rect.top + 6, rect.right, rect.bottom);
        } else {
            dc->Rectangle(&rect);
        }
    }

    LOGFONT lf{};
    if (font && font->lfFaceName[0])
        lf = *font;
    else
        GetPointFontLogFont(&lf, 90, GetUIFontName());

    const MarkupTextPrefixes p = ParseMarkupTextPrefixes(text);
    // Converts 10 points to pixels, negative to ask for character height: at 96 dpi this is -13.
    if (p.m_bBig)
        lf.lfHeight = -MulDiv(10, dc->GetDeviceCaps(LOGPIXELSY), 72);
    if (p.m_bBold)
        lf.lfWeight = FW_BOLD;
    if (GetLanguageIndex() == 6)
        lf.lfCharSet = 238;
    made.CreateFontIndirect(&lf);
    // If the font could not be made, the text is drawn with the one already selected.
    if (made.GetSafeHandle())
        dc->SelectObject((HGDIOBJ)(HFONT)made);

    UINT flags = format;
    if (p.m_nAlign == 1) {
        flags = (flags & ~(UINT)(DT_LEFT | DT_RIGHT)) | DT_CENTER;
    } else if (p.m_nAlign == 2) {
        flags = (flags & ~(UINT)(DT_LEFT | DT_CENTER)) | DT_RIGHT;
    } else {
        rect.left += indent;
    }

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColor);
    // Measured after the font is selected and the indent taken off, as both decide whether the
    // text fits.
    const bool wrap = p.m_Text.Find('\n') >= 0 || dc->GetTextExtent(p.m_Text).cx > rect.right - rect.left;
    flags |= DT_NOPREFIX;
    // DT_SINGLELINE has to go, because DrawText does not break lines while it is set.
    if (wrap)
        flags = (flags & ~(UINT)DT_SINGLELINE) | DT_WORDBREAK;
    else
        flags |= DT_SINGLELINE;
    dc->DrawText(p.m_Text, &rect, flags);
}
