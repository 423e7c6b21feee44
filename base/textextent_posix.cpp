// Natively there is no screen: always the estimate.
#include "base/textextent.h"

void GetTextSizeMM10(SIZE* size, const char*, int points, BOOL bold, const char* text)
{
    *size = GetFallbackTextSizeMM10(points, text, bold);
}

void CTextWidthCache::Measure(Table& table)
{
    for (int c = 0; c < 256; ++c)
        table.m_widths[c] = GetHelveticaCharWidth(static_cast<unsigned char>(c), table.m_bBold != FALSE);
    // The same factor as in GetFallbackTextSizeMM10, with the widths in thousandths of an em: 10
    // points give 0.0354 per unit.
    table.m_dPerUnit = table.m_nPoints * 35.4 / 10000;
}
