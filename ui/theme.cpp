/*
 * Keeps the colours, style numbers, bitmap ids and command images of the interface in global
 * tables, which the getters read with range checks. The setters work in layers:
 * ApplyApplicationTheme calls SetThemeColor2, which calls SetThemeColor, and where they share an
 * entry the last write counts. ResetThemeTables copies the initial values back and empties the
 * command images.
 */
#include "ui/theme.h"

#include <initializer_list>

namespace {

// ThemeStyleTable below starts with the same values; change both lists together, or a reset will
// differ from the state at program start. The same holds for the two bitmap lists.
const int kInitialStyles[12] = { 1, 0, 108, 0, 0, 0, 0, 0, 1, 1, 0, 1 };

// One macro fills both the constant copy and the live palette, so these two cannot drift apart.
#define THEME_INITIAL_PALETTE \
    0xFFFFFF, 0x000000, 0x808080, 0xF8D6BF, 0xFFFFFF, 0x282828, 0xE0E0E0, 0xFFFFFF, 0x000000, 0xE0E0E0, /* 0-9 */ \
    0xD1C5BE, 0xE6E6E6, 0xFAFAFA, 0xD2D2D2, 0x000000, 0xFF0000, 0xF5F5F5, 0x000000, 0xF8D6BF, 0x282828, /* 10-19 */ \
    0xAE7024, 0xFFFFFF, 0xC8C8C8, 0xF0F0F0, 0xA0A0A0, 0xA96004, 0xD6AE7E, 0xFFFFFF, 0xF0F0F0, 0xC8C8C8, /* 20-29 */ \
    0x000000, 0xC8C8C8, 0x6B2408, 0xD6BEB5, 0x808080, 0xE6E6E6, 0xFFFFFF, 0x646464, 0x282828, 0xE0A256, /* 30-39 */ \
    0xFFFFFF, 0x808080, 0x824D28, 0xFFFFFF, 0x993300, 0x0000FF, 0x000000, 0xFFFFFF, 0x8CAAFF, 0x000000, /* 40-49 */ \
    0xDBBEA3, 0xAE7024, 0xFFFFFF, 0xF8D6BF, 0xA0A0A0, 0xA0A0A0, 0xD9E9ED, 0x282828, 0xAE7024, 0x000000, /* 50-59 */ \
    0x282828, 0xD0AE97, 0xF5F5F5, 0xFFF0E1, 0xFFFFFF, 0xFFFFFF, 0xF5F5F5, 0x993300, 0x282828, 0xFFFFFF, /* 60-69 */ \
    0x1E1E1E, 0xE4C2AB, 0x000000, 0x000000, 0x000ACD, 0xFFFFFF, 0xDCB48C, 0x993300, 0x993300, 0x323232  /* 70-79 */

const COLORREF kInitialPalette[] = { THEME_INITIAL_PALETTE };
// The range check and the reset loop use a literal 80; a shorter list would make the reset read
// past its end.
static_assert(sizeof(kInitialPalette) / sizeof(kInitialPalette[0]) == 80, "80 palette entries");

const UINT kInitialBitmaps[] = {
    24597, 24578, 0, 24634, 24577, 24614, 24605, 24576, 24633, 0,
    24615, 0, 24624, 24607, 53258, 24633, 24664, 24697, 24699,
};

static_assert(sizeof(kInitialBitmaps) / sizeof(kInitialBitmaps[0]) == 19, "19 bitmap entries");

// A command of 0 marks a free slot.
struct CommandImage {
    WORD image;
    WORD command;
};

const int kCommandImages = 300;
CommandImage g_commandImages[kCommandImages];
bool g_commandImagesReady = false;

void EnsureCommandImages()
{
    // Clears the table once, until ResetThemeTables drops the flag again.
    if (g_commandImagesReady)
        return;
    for (CommandImage& e : g_commandImages)
        e = CommandImage{ 0, 0 };
    g_commandImagesReady = true;
}

} // namespace

int ThemeStyleTable[12] = { 1, 0, 108, 0, 0, 0, 0, 0, 1, 1, 0, 1 };
COLORREF ThemePalette[80] = { THEME_INITIAL_PALETTE };
UINT ThemeBitmapTable[19] = {
    24597, 24578, 0, 24634, 24577, 24614, 24605, 24576, 24633, 0,
    24615, 0, 24624, 24607, 53258, 24633, 24664, 24697, 24699,
};

const COLORREF RowColorTable[3][8] = {
    { 0xFFFFFF, 0xFFF4EA, 0xF4FFEA, 0xEAFFFF, 0xEAEAFF, 0xFFDCF0, 0xF5F5F5, 0xB0DBFF },
    { 0xF5F5F5, 0xFFE0D6, 0xE0FFD6, 0xC2FFFF, 0xD6D6FF, 0xFFD2E1, 0xEBEBEB, 0x6496F5 },
    { 0xFFFFFF, 0xFFCCAA, 0xCCFFC2, 0xAAF5F5, 0xC8C8FF, 0xF0B4D2, 0xD2D2D2, 0x78AAF5 },
};

// A COLORREF keeps blue in its high byte: 0x825A3C is red 0x3C, green 0x5A and blue 0x82.
const COLORREF ThemeBaseColors[6] = { 0x825A3C, 0x3C3C3C, 0x000064, 0x005329, 0x6C0F34, 0x002D59 };

COLORREF GetThemeColor(int index)
{
    // A bad index yields white, so callers need no check of their own.
    return index >= 0 && index < 80 ? ThemePalette[index] : 0xFFFFFF;
}

UINT GetThemeBitmap(int index)
{
    return index >= 0 && index < 19 ? ThemeBitmapTable[index] : 0;
}

int GetThemeStyle(int index)
{
    return index >= 0 && index < 12 ? ThemeStyleTable[index] : 0;
}

COLORREF GetRowColor(int index)
{
    if (index >= 0 && index < 24)
        return RowColorTable[index / 8][index % 8];
    return 0xFFFFFF;
}

COLORREF GetRowColorMedium(int index)
{
    // Reads the middle row directly, so index 2 here equals index 10 of GetRowColor.
    return index >= 0 && index < 8 ? RowColorTable[1][index] : 0xFFFFFF;
}

int GetCommandImage(UINT command)
{
    EnsureCommandImages();
    // Without this test, 0 would match the first free slot and return its image instead of -1.
    if (command == 0)
        return -1;
    for (const CommandImage& e : g_commandImages) {
        if (e.command == command)
            return e.image;
    }
    return -1;
}

void SetCommandImage(UINT command, int image)
{
    EnsureCommandImages();
    CommandImage* firstFree = nullptr;
    for (CommandImage& e : g_commandImages) {
        if (e.command == command && command != 0) {
            // A negative image removes the command by freeing its slot. The image value still
            // stored below is not read while the slot is free.
            if (image < 0)
                e.command = 0;
            e.image = (WORD)(image & 0xFFFF);
            return;
        }
        // The scan goes on after a free slot is found, because the command may sit further along
        // and must not be entered twice.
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
    // A base of 0 is replaced by mid grey, so pure black cannot be chosen as base.
    if (base == 0)
        base = 0x646464;
    ThemeStyleTable[6] = 1;
    ThemeStyleTable[3] = 1;
    ThemePalette[35] = base;
    for (int i : { 0, 3, 4, 20, 28, 32, 52, 53 })
        ThemePalette[i] = 0xFFFFFF;
    for (int i : { 1, 5, 21, 30, 60, 68 })
        ThemePalette[i] = 0x141414;
    ThemePalette[2] = 0xA0A0A0;
    ThemePalette[6] = 0xC8C8C8;
    ThemePalette[22] = 0xA0A0A0;
    ThemePalette[23] = 0xF5F5F5;
    ThemePalette[24] = 0x787878;
    ThemePalette[25] = 0xD2D2D2;
    ThemePalette[33] = 0x815F4C;
    ThemePalette[51] = 0x815F4C;
    ThemePalette[73] = GetContrastTextColor(base);
    // A base with a luminance below 140 gets an accent shifted from it by 100; a lighter one gets
    // a fixed accent. Entry 27 is the text colour for that accent and so is worked out after it.
    COLORREF accent = GetColorLuminance(base) < 140 ? ShiftColor(base, 100) : 0x815F4C;
    ThemePalette[26] = accent;
    ThemePalette[27] = GetContrastTextColor(accent);
}

void SetThemeColor2(COLORREF base)
{
    SetThemeColor(base);
    // These writes must follow SetThemeColor, which sets style 6 to 1 and fills palette entries 26
    // and 27 itself.
    ThemeStyleTable[6] = 2;
    ThemeBitmapTable[13] = 24700;
    ThemeBitmapTable[8] = 24701;
    ThemePalette[26] = 0x1E140A;
    // The substitute for 0 is repeated here because SetThemeColor changes only its own copy of
    // base.
    ThemePalette[27] = GetContrastTextColor(base == 0 ? 0x646464 : base);
}

void ApplyApplicationTheme(int toolbarColor)
{
    ThemeStyleTable[1] = 1;
    ThemeStyleTable[2] = 120;
    ThemeStyleTable[0] = 1;
    ThemeStyleTable[4] = 1;
    ThemeStyleTable[5] = 0;
    ThemeStyleTable[3] = 1;
    struct Entry { int index; COLORREF color; };
    // Entries that SetThemeColor or SetThemeColor2 also write, such as 0, 26 and 35, are replaced
    // by the call further down. Others, such as 42, 54 and 63, keep the value given here.
    static const Entry once[] = {
        { 35, 0xC3A591 }, { 0, 0xFFFFFF }, { 1, 0x141414 }, { 53, 0xF8D6BF }, { 4, 0xFFFFFF }, { 3, 0xF8D6BF },
        { 6, 0xC8C8C8 }, { 42, 0xDCBEAA }, { 43, 0x141414 }, { 7, 0x967864 }, { 8, 0xFFFFFF }, { 9, 0x878787 },
        { 63, 0xFFF5E6 }, { 20, 0xFFFFFF }, { 21, 0x141414 }, { 25, 0xC8C8C8 }, { 26, 0xD6AE7E }, { 27, 0xAA5014 },
        { 2, 0xC8C8C8 }, { 18, 0xFFFFFF }, { 19, 0x141414 }, { 56, 0xFFFFFF }, { 57, 0x141414 }, { 55, 0xFFFFFF },
        { 54, 0xC8C8C8 },
    };
    for (const Entry& e : once)
        ThemePalette[e.index] = e.color;
    EnsureCommandImages();
    // Out-of-range choices are moved to the nearest end: -3 picks base colour 0 and 9 picks base
    // colour 5.
    if (toolbarColor < 0)
        toolbarColor = 0;
    if (toolbarColor > 5)
        toolbarColor = 5;
    SetThemeColor2(ThemeBaseColors[toolbarColor]);
    // Comes after SetThemeColor2 because that sets entry 8 to 24701; the final value is 138. Its
    // entry 13 stays at 24700.
    ThemeBitmapTable[3] = 137;
    ThemeBitmapTable[8] = 138;
    ThemeBitmapTable[9] = 139;
}

void ResetThemeTables()
{
    for (int i = 0; i < 12; ++i)
        ThemeStyleTable[i] = kInitialStyles[i];
    for (int i = 0; i < 80; ++i)
        ThemePalette[i] = kInitialPalette[i];
    for (int i = 0; i < 19; ++i)
        ThemeBitmapTable[i] = kInitialBitmaps[i];
    // Dropping the flag first makes the next call clear all slots, so commands must be registered
    // again after a reset.
    g_commandImagesReady = false;
    EnsureCommandImages();
}
