/*
 * Keeps the theme's live tables and answers lookups by index, with a fixed fallback for an index
 * out of range. The setters work in layers: ApplyApplicationTheme writes its own entries and calls
 * SetThemeColor2, which calls SetThemeColor, and the later write to an entry wins. Command images
 * sit in a table private to this code, prepared on first use. ResetThemeTables copies the constant
 * initial values back over whatever the setters left.
 */
#include "ui/core/theme.h"

#include <initializer_list>

namespace {

// Reset source for ThemeStyleTable. The same list is written out again at that table's definition,
// so a change must be made in both places.
const int kInitialStyles[12] = {1, 0, 108, 0, 0, 0, 0, 0, 1, 1, 0, 1};

// COLORREF is 0xBBGGRR: 0xF8D6BF has red BF, green D6 and blue F8. The live palette and its reset
// copy both expand this macro, so they start equal.
#define THEME_INITIAL_PALETTE \
    0xFFFFFF, 0x000000, 0x808080, 0xF8D6BF, 0xFFFFFF, 0x282828, 0xE0E0E0, 0xFFFFFF, 0x000000, 0xE0E0E0,     /* 0-9 */ \
        0xD1C5BE, 0xE6E6E6, 0xFAFAFA, 0xD2D2D2, 0x000000, 0xFF0000, 0xF5F5F5, 0x000000, 0xF8D6BF, 0x282828, /* 10-19 */ \
        0xAE7024, 0xFFFFFF, 0xC8C8C8, 0xF0F0F0, 0xA0A0A0, 0xA96004, 0xD6AE7E, 0xFFFFFF, 0xF0F0F0, 0xC8C8C8, /* 20-29 */ \
        0x000000, 0xC8C8C8, 0x6B2408, 0xD6BEB5, 0x808080, 0xE6E6E6, 0xFFFFFF, 0x646464, 0x282828, 0xE0A256, /* 30-39 */ \
        0xFFFFFF, 0x808080, 0x824D28, 0xFFFFFF, 0x993300, 0x0000FF, 0x000000, 0xFFFFFF, 0x8CAAFF, 0x000000, /* 40-49 */ \
        0xDBBEA3, 0xAE7024, 0xFFFFFF, 0xF8D6BF, 0xA0A0A0, 0xA0A0A0, 0xD9E9ED, 0x282828, 0xAE7024, 0x000000, /* 50-59 */ \
        0x282828, 0xD0AE97, 0xF5F5F5, 0xFFF0E1, 0xFFFFFF, 0xFFFFFF, 0xF5F5F5, 0x993300, 0x282828, 0xFFFFFF, /* 60-69 */ \
        0x1E1E1E, 0xE4C2AB, 0x000000, 0x000000, 0x000ACD, 0xFFFFFF, 0xDCB48C, 0x993300, 0x993300, 0x323232  /* 70-79 */

const COLORREF kInitialPalette[] = {THEME_INITIAL_PALETTE};
static_assert(sizeof(kInitialPalette) / sizeof(kInitialPalette[0]) == THEME_COLOR_COUNT, "80 palette entries");

const UINT kInitialBitmaps[] = {
    24597,
    24578,
    0,
    24634,
    24577,
    24614,
    24605,
    24576,
    24633,
    0,
    24615,
    0,
    24624,
    24607,
    53258,
    24633,
    24664,
    24697,
    24699,
};

// The array takes its size from its list, so a forgotten entry stops the build here.
// ThemeBitmapTable has a fixed size and would just be filled up with zeros.
static_assert(sizeof(kInitialBitmaps) / sizeof(kInitialBitmaps[0]) == THEME_BITMAP_COUNT, "19 bitmap entries");

struct CommandImage {
    WORD image;
    WORD command;
};

const int kCommandImages = 300;
CommandImage g_commandImages[kCommandImages];
bool g_commandImagesReady = false;

// Clears the slots once; later calls return at once and keep the entries.
void EnsureCommandImages()
{
    if (g_commandImagesReady)
        return;
    for (CommandImage& e : g_commandImages)
        e = CommandImage{0, 0};
    g_commandImagesReady = true;
}

}  // namespace

int ThemeStyleTable[THEME_STYLE_COUNT] = {1, 0, 108, 0, 0, 0, 0, 0, 1, 1, 0, 1};
COLORREF ThemePalette[THEME_COLOR_COUNT] = {THEME_INITIAL_PALETTE};
UINT ThemeBitmapTable[THEME_BITMAP_COUNT] = {
    24597,
    24578,
    0,
    24634,
    24577,
    24614,
    24605,
    24576,
    24633,
    0,
    24615,
    0,
    24624,
    24607,
    53258,
    24633,
    24664,
    24697,
    24699,
};

const COLORREF RowColorTable[3][8] = {
    {0xFFFFFF, 0xFFF4EA, 0xF4FFEA, 0xEAFFFF, 0xEAEAFF, 0xFFDCF0, 0xF5F5F5, 0xB0DBFF},
    {0xF5F5F5, 0xFFE0D6, 0xE0FFD6, 0xC2FFFF, 0xD6D6FF, 0xFFD2E1, 0xEBEBEB, 0x6496F5},
    {0xFFFFFF, 0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xF0B4D2, 0xD2D2D2, 0x78AAF5},
};

const COLORREF ThemeBaseColors[6] = {0x825A3C, 0x3C3C3C, 0x000064, 0x005329, 0x6C0F34, 0x002D59};

COLORREF GetThemeColor(int index)
{
    return index >= 0 && index < THEME_COLOR_COUNT ? ThemePalette[index] : 0xFFFFFF;
}

UINT GetThemeBitmap(int index)
{
    return index >= 0 && index < THEME_BITMAP_COUNT ? ThemeBitmapTable[index] : 0;
}

int GetThemeStyle(int index)
{
    return index >= 0 && index < THEME_STYLE_COUNT ? ThemeStyleTable[index] : 0;
}

COLORREF GetRowColor(int index)
{
    // Eight colours to a row: index 10 gives row 1, column 2, which is 0xE0FFD6.
    if (index >= 0 && index < 24)
        return RowColorTable[index / 8][index % 8];
    return 0xFFFFFF;
}

COLORREF GetRowColorMedium(int index)
{
    return index >= 0 && index < 8 ? RowColorTable[1][index] : 0xFFFFFF;
}

int GetCommandImage(UINT command)
{
    EnsureCommandImages();
    // Command 0 marks a free slot, so without this test the search would match the first free one
    // and return its leftover image.
    if (command == 0)
        return -1;
    for (const CommandImage& e : g_commandImages) {
        if (e.command == command)
            return e.image;
    }
    return -1;
}

// One pass finds the command's entry and also remembers the first free slot. It can't stop at a
// free slot, because freed entries leave gaps and the command may stand further on. A new command
// is left out when all 300 slots are taken.
void SetCommandImage(UINT command, int image)
{
    EnsureCommandImages();
    CommandImage* firstFree = nullptr;
    for (CommandImage& e : g_commandImages) {
        if (e.command == command && command != 0) {
            // Freeing only needs the command set to 0. The image is still written, -1 as 65535,
            // but lookups pass over the slot.
            if (image < 0)
                e.command = 0;
            e.image = (WORD)(image & 0xFFFF);
            return;
        }
        if (e.command == 0 && !firstFree)
            firstFree = &e;
    }
    // Command ids are 16-bit fields; a new entry needs a free slot.
    if (firstFree && image >= 0 && command != 0 && command <= 0xFFFF) {
        firstFree->command = (WORD)command;
        firstFree->image = (WORD)image;
    }
}

void SetThemeColor(COLORREF base)
{
    // Black counts as no colour given and becomes a mid grey.
    if (base == 0)
        base = 0x646464;
    ThemeStyleTable[THEME_STYLE_LOOK] = 1;
    ThemeStyleTable[THEME_STYLE_TOOLBAR_FILL] = 1;
    ThemePalette[THEME_BASE] = base;
    for (int i : {THEME_CONTROL_BACK, THEME_SURROUND_BACK, THEME_PANEL_BACK, THEME_BUTTON_FILL, THEME_MENU_BACK,
                  THEME_MENU_HOT_FRAME, THEME_SELECTION_TEXT, THEME_PAGE_BACK})
        ThemePalette[i] = 0xFFFFFF;
    for (int i : {THEME_CONTROL_TEXT, THEME_PANEL_TEXT, THEME_BUTTON_TEXT, THEME_MENU_TEXT, THEME_SURROUND_TEXT,
                  THEME_DARK_TEXT})
        ThemePalette[i] = 0x141414;
    ThemePalette[THEME_FRAME_LINE] = 0xA0A0A0;
    ThemePalette[THEME_PANEL_LINE] = 0xC8C8C8;
    ThemePalette[THEME_BUTTON_DISABLED_BORDER] = 0xA0A0A0;
    ThemePalette[THEME_BUTTON_DISABLED_FILL] = 0xF5F5F5;
    ThemePalette[THEME_DISABLED_TEXT] = 0x787878;
    ThemePalette[THEME_BUTTON_BORDER] = 0xD2D2D2;
    ThemePalette[THEME_MENU_HOT_FILL] = 0x815F4C;
    ThemePalette[THEME_SELECTION_BACK] = 0x815F4C;
    ThemePalette[THEME_BASE_TEXT] = GetContrastTextColor(base);
    // A base with luminance below 140 gets an accent shifted from itself; a lighter one gets the
    // fixed colour. The accent's text colour is worked out afterwards, from whichever was chosen.
    COLORREF accent = GetColorLuminance(base) < 140 ? ShiftColor(base, 100) : 0x815F4C;
    ThemePalette[THEME_ACCENT] = accent;
    ThemePalette[THEME_ACCENT_TEXT] = GetContrastTextColor(accent);
}

void SetThemeColor2(COLORREF base)
{
    // Has to run first: it sets the look to 1 and writes its own accent pair, which the lines
    // below replace.
    SetThemeColor(base);
    ThemeStyleTable[THEME_STYLE_LOOK] = 2;
    ThemeBitmapTable[THEME_BMP_OPTION_IMAGES] = 24700;
    ThemeBitmapTable[THEME_BMP_LARGE_SYMBOLS] = 24701;
    ThemePalette[THEME_ACCENT] = 0x1E140A;
    // SetThemeColor swapped black for grey only in its own copy of base, so the swap is repeated
    // here.
    ThemePalette[THEME_ACCENT_TEXT] = GetContrastTextColor(base == 0 ? 0x646464 : base);
}

void ApplyApplicationTheme(int toolbarColor)
{
    ThemeStyleTable[THEME_STYLE_LIST_CLASS] = 1;
    ThemeStyleTable[THEME_STYLE_LARGE_FONT] = 120;
    ThemeStyleTable[THEME_STYLE_GRADIENT] = 1;
    ThemeStyleTable[THEME_STYLE_TOOLBAR_TEXT] = 1;
    ThemeStyleTable[THEME_STYLE_PAGE_LINE] = 0;
    ThemeStyleTable[THEME_STYLE_TOOLBAR_FILL] = 1;
    struct Entry {
        int index;
        COLORREF color;
    };
    // SetThemeColor2 runs later and overwrites part of this list. THEME_PAGE_BACK, for example, is
    // 0xF8D6BF here but ends up white, while THEME_FOCUS_BACK keeps 0xFFF5E6.
    static const Entry once[] = {
        {THEME_BASE, 0xC3A591},
        {THEME_CONTROL_BACK, 0xFFFFFF},
        {THEME_CONTROL_TEXT, 0x141414},
        {THEME_PAGE_BACK, 0xF8D6BF},
        {THEME_PANEL_BACK, 0xFFFFFF},
        {THEME_SURROUND_BACK, 0xF8D6BF},
        {THEME_PANEL_LINE, 0xC8C8C8},
        {THEME_GROUPROW_BACK, 0xDCBEAA},
        {THEME_GROUPROW_TEXT, 0x141414},
        {THEME_SIDEBAR_BACK, 0x967864},
        {THEME_APPBAR_TEXT, 0xFFFFFF},
        {THEME_SIDEBAR_LINE, 0x878787},
        {THEME_FOCUS_BACK, 0xFFF5E6},
        {THEME_BUTTON_FILL, 0xFFFFFF},
        {THEME_BUTTON_TEXT, 0x141414},
        {THEME_BUTTON_BORDER, 0xC8C8C8},
        {THEME_ACCENT, 0xD6AE7E},
        {THEME_ACCENT_TEXT, 0xAA5014},
        {THEME_FRAME_LINE, 0xC8C8C8},
        {THEME_SHEET_BAND, 0xFFFFFF},
        {THEME_SHEET_TITLE, 0x141414},
        {THEME_TAB_FILL, 0xFFFFFF},
        {THEME_TAB_TEXT, 0x141414},
        {THEME_TAB_SEPARATOR, 0xFFFFFF},
        {THEME_TAB_OUTLINE, 0xC8C8C8},
    };
    for (const Entry& e : once)
        ThemePalette[e.index] = e.color;
    EnsureCommandImages();
    // Keeps the index inside the six base colours: -1 becomes 0 and 9 becomes 5.
    if (toolbarColor < 0)
        toolbarColor = 0;
    if (toolbarColor > 5)
        toolbarColor = 5;
    SetThemeColor2(ThemeBaseColors[toolbarColor]);
    // These follow SetThemeColor2 because it sets the large symbols to 24701, and 138 has to win.
    // Its option images, 24700, stay.
    ThemeBitmapTable[THEME_BMP_SMALL_SYMBOLS] = 137;
    ThemeBitmapTable[THEME_BMP_LARGE_SYMBOLS] = 138;
    ThemeBitmapTable[THEME_BMP_SYMBOLS_48] = 139;
}

void ResetThemeTables()
{
    for (int i = 0; i < THEME_STYLE_COUNT; ++i)
        ThemeStyleTable[i] = kInitialStyles[i];
    for (int i = 0; i < THEME_COLOR_COUNT; ++i)
        ThemePalette[i] = kInitialPalette[i];
    for (int i = 0; i < THEME_BITMAP_COUNT; ++i)
        ThemeBitmapTable[i] = kInitialBitmaps[i];
    // With the flag still set, EnsureCommandImages would return without clearing anything.
    g_commandImagesReady = false;
    EnsureCommandImages();
}
