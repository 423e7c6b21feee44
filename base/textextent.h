#pragma once
// How much room a line of text takes on paper, in tenths of a millimetre:
// measured on the screen with the point font and converted with the screen
// resolution, or, without a screen, estimated from the Helvetica-Bold width
// table.

#include "fw/platform.h"

// size: width and height of text set in faceName at points (whole points),
// bold or not. The width is widened by 3 % over the measured extent; the
// height is one line with its external leading.
void GetTextSizeMM10(SIZE* size, const char* faceName, int points, BOOL bold, const char* text);

// Sum of the Helvetica-Bold widths of the text's bytes in thousandths of
// the font size; bytes outside 32..122 count 500.
int GetHelveticaBoldWidth(const char* text);
// The estimate without a device context (face and weight unused).
SIZE GetFallbackTextSizeMM10(int points, const char* text);
// Pixels to tenths of a millimetre at the given resolutions (each raised to
// at least 72 dots per inch).
SIZE ExtentToMM10(int extentWidth, int lineHeight, int dpiX, int dpiY);
