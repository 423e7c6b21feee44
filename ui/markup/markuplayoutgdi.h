#pragma once
// GDI side of the mark-up layout: the fonts of one pass, made on demand
// from the control's base LOGFONT, and a measurer that uses them on a DC.

#include <map>
#include <memory>

#include "fw/gdi.h"
#include "ui/markup/markuplayout.h"

class CMarkupFontSet {
public:
    // base: the control's font (an empty face gets the 9-point UI font);
    // bigTenths: point size in tenths of the big fonts; bigPlain: the big
    // font is of normal weight and never underlined (the view's heading).
    void Reset(const LOGFONTA& base, int bigTenths, bool bigPlain, HDC dc);
    HFONT Get(const MarkupFontStyle& style);
    // The base LOGFONT after Reset (face filled in).
    const LOGFONTA& Base() const { return m_base; }

private:
    LOGFONTA m_base = {};
    int m_bigHeight = 0;
    bool m_bigPlain = false;
    std::map<int, std::unique_ptr<CFont>> m_fonts;
};

// The base LOGFONT of a kit control: its own when it has a face name, else
// the 9-point UI font on the DC; character set 238 for Polish.
LOGFONTA MakeMarkupBaseFont(const LOGFONTA& own, HDC dc);

class CGdiTextMeasurer : public ITextMeasurer {
public:
    CGdiTextMeasurer(HDC dc, CMarkupFontSet& fonts) : m_dc(dc), m_fonts(fonts) {}
    SIZE MeasureText(const MarkupFontStyle& font, const char* text, int length) override;
    MarkupFontMetrics GetFontMetrics(const MarkupFontStyle& font) override;

private:
    HDC m_dc;
    CMarkupFontSet& m_fonts;
};

// Draws a word of a pass at the top of box (at its right edge when
// rightAligned), clipped to box, with each character placed where the
// measurer measured it. Wine renders glyph runs up to a few pixels wider
// than GetTextExtentPoint32 reports; placing the characters keeps the
// drawn word inside its measured extent, so the trailing blank stays blank.
void DrawMarkupWord(HDC dc, const CString& word, const RECT& box, bool rightAligned);
