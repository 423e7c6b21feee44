#pragma once
// The kit's theme: five process-wide tables that every kit control reads
// when it is built (or while it draws). The application writes them at
// start, before the first window exists; nothing is told of later changes.
//
//   ThemeStyleTable    12 switches (0 gradient surround, 1 list class, 2 large
//                      font size, 3 toolbar fill, 4 toolbar text, 5 page top
//                      line, 6 theme style, 7 dimming, 8 bar line, 9 bar
//                      gradient, 10 reduce fonts for DPI, 11 line pen width)
//   ThemePalette       80 COLORREF entries
//   ThemeBitmapTable   19 resource ids of shared bitmaps (0 = none)
//   RowColorTable      3 x 8 constant row colours (light, medium, strong)
//   CommandImageTable  300 (image index, command id) pairs, command 0 = free
//
// GUI thread only; the tables have no lock.

#include "base/syshelpers.h"
#include "fw/platform.h"

extern int ThemeStyleTable[12];
extern COLORREF ThemePalette[80];
extern UINT ThemeBitmapTable[19];
extern const COLORREF RowColorTable[3][8];
// The base colours that the ToolbarColor setting 0-5 selects.
extern const COLORREF ThemeBaseColors[6];

COLORREF GetThemeColor(int index);
UINT GetThemeBitmap(int index);
#ifdef _WIN32
// The system's hand cursor, or the kit's own (bitmap table entry 0).
HCURSOR GetKitHandCursor();
#endif
int GetThemeStyle(int index);
COLORREF GetRowColor(int index);
COLORREF GetRowColorMedium(int index);

// Image index of a command in the command icon strips; -1 for command 0 or
// a command without an entry.
int GetCommandImage(UINT command);
// Sets or adds the command's entry; a negative image frees it.
void SetCommandImage(UINT command, int image);

// Luminance, text-on-colour and colour shifts: GetColorLuminance,
// GetContrastTextColor and ShiftColor of base/syshelpers.h, the one set every
// part of the program uses.

void SetThemeColor(COLORREF base);
void SetThemeColor2(COLORREF base);

// The theme the application sets at its start (style switches, the palette
// entries it writes once, SetThemeColor2 with the ToolbarColor setting's base
// colour, the symbol strips 137-139). The setting is clamped to 0-5. The
// command images are the application's own business.
void ApplyApplicationTheme(int toolbarColor);

// Back to the compiled-in values, command images emptied (for tests).
void ResetThemeTables();

#ifdef _WIN32
class CDC;
// Vertical two-colour gradient over the rectangle (one GradientFill
// rectangle). bottomColor 1 asks for the lighter-top form: the bottom takes
// topColor and the top topColor with each channel times 1.1, capped at 255.
BOOL FillGradient(CDC* dc, COLORREF topColor, COLORREF bottomColor, int left, int top, int right, int bottom);
#endif
