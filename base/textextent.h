#pragma once
// How much room a line of text takes on paper, in tenths of a millimetre:
// measured on the screen with the point font and converted with the screen
// resolution, or, without a screen, estimated from the Helvetica and
// Helvetica-Bold width tables (the faces of the PDF writer).

#include <vector>

#include "fw/cstring.h"
#include "fw/platform.h"

// size: width and height of text set in faceName at points (whole points),
// bold or not. The width is widened by 3 % over the measured extent; the
// height is one line with its external leading.
void GetTextSizeMM10(SIZE* size, const char* faceName, int points, BOOL bold, const char* text);

// Sum of the Helvetica (or Helvetica-Bold) widths of the text's WinAnsi bytes
// in thousandths of the font size; bytes below 32 count 500.
int GetHelveticaWidth(const char* text, bool bold);
inline int GetHelveticaBoldWidth(const char* text) { return GetHelveticaWidth(text, true); }
// Width of one byte in thousandths of the font size.
int GetHelveticaCharWidth(unsigned char c, bool bold);
// The estimate without a device context (the face unused).
SIZE GetFallbackTextSizeMM10(int points, const char* text, BOOL bold = TRUE);
// Pixels to tenths of a millimetre at the given resolutions (each raised to
// at least 72 dots per inch).
SIZE ExtentToMM10(int extentWidth, int lineHeight, int dpiX, int dpiY);

// Widths of many texts, as GetTextSizeMM10 gives them: the character widths
// of each face, size and weight are measured once, a text's width is their
// sum. For printouts that measure every cell of a long list.
class CTextWidthCache {
public:
    int GetWidthMM10(const char* face, int points, BOOL bold, const char* text);

private:
    struct Table {
        CString m_strFace;
        int m_nPoints = 0;
        BOOL m_bBold = FALSE;
        int m_widths[256] = {};  // device units (pixels, or thousandths of an em)
        double m_dPerUnit = 0;   // tenths of a millimetre per unit
    };
    const Table& Find(const char* face, int points, BOOL bold);
    // Fills the character widths of the table's face, size and weight.
    static void Measure(Table& table);
    std::vector<Table> m_tables;
    size_t m_nLast = 0;
};
