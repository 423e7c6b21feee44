/*
 * Turns character widths into tenths of a millimetre, either from the Helvetica tables or from
 * pixel extents. CTextWidthCache keeps one width table for each face, size and weight:
 * GetWidthMM10 asks Find for the table, Find calls Measure on a miss, and the widths are then
 * summed and scaled once. Measure chooses the unit and sets the matching factor, so the summing
 * code need not know which it is.
 */
#include "base/textextent.h"

#include <algorithm>
#include <cstring>

#include "base/helvetica_widths.h"

int GetHelveticaCharWidth(unsigned char c, bool bold)
{
    if (c < kHelveticaFirst)
        return 500;
    return (bold ? kHelveticaBoldWidths : kHelveticaWidths)[c - kHelveticaFirst];
}

int GetHelveticaWidth(const char* text, bool bold)
{
    int sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        sum += GetHelveticaCharWidth(*p, bold);
    return sum;
}

SIZE GetFallbackTextSizeMM10(int points, const char* text, BOOL bold)
{
    const double sum = GetHelveticaWidth(text, bold != FALSE);
    SIZE size;
    // A width sum of 1000 at 10 points gives 35.4, cut to 35.
    size.cx = static_cast<LONG>(sum * points * 35.4 / 10000);
    // The line gap is a fifth of the size in whole points: 12 points give 12 + 2 = 14, then 49.56,
    // cut to 49.
    size.cy = static_cast<LONG>((points + points * 200 / 1000) * 35.4 / 10);
    return size;
}

SIZE ExtentToMM10(int extentWidth, int lineHeight, int dpiX, int dpiY)
{
    // An inch is 254 tenths of a millimetre. At 96 dpi 100 pixels give 264.6, widened to 272. The
    // lower bound of 72 also prevents a division by zero.
    const double perPixelX = 254.0 / std::max(dpiX, 72);
    const double perPixelY = 254.0 / std::max(dpiY, 72);
    SIZE size;
    size.cx = static_cast<LONG>(extentWidth * perPixelX * 1.03);
    size.cy = static_cast<LONG>(lineHeight * perPixelY);
    return size;
}

const CTextWidthCache::Table& CTextWidthCache::Find(const char* face, int points, BOOL bold)
{
    auto same = [&](const Table& t) {
        return t.m_nPoints == points && (t.m_bBold != FALSE) == (bold != FALSE) && t.m_strFace == face;
    };
    // Neighbouring cells mostly share a font, so the last table is tried first. The size test
    // covers the still empty cache.
    if (m_nLast < m_tables.size() && same(m_tables[m_nLast]))
        return m_tables[m_nLast];
    for (size_t i = 0; i < m_tables.size(); ++i) {
        if (same(m_tables[i])) {
            m_nLast = i;
            return m_tables[i];
        }
    }
    Table table;
    table.m_strFace = face ? face : "";
    table.m_nPoints = points;
    table.m_bBold = bold != FALSE ? TRUE : FALSE;
    Measure(table);
    // This may move the tables in memory, so a reference returned earlier must not be used after
    // another call of Find.
    m_tables.push_back(table);
    m_nLast = m_tables.size() - 1;
    return m_tables.back();
}

int CTextWidthCache::GetWidthMM10(const char* face, int points, BOOL bold, const char* text)
{
    const Table& table = Find(face, points, bold);
    long long sum = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        sum += table.m_widths[*p];
    return static_cast<int>(static_cast<double>(sum) * table.m_dPerUnit);
}
