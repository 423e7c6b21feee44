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

// Entries of ThemePalette by role; the numbers are the palette's fixed
// layout. Entries no one reads have no name.
enum ThemeColorIndex {
    THEME_CONTROL_BACK = 0,   // tab strip, options list, pages
    THEME_CONTROL_TEXT = 1,   // selected tab's text, pages
    THEME_FRAME_LINE = 2,     // thin lines and frames, menu separators
    THEME_SURROUND_BACK = 3,  // dialog background outside the panels
    THEME_PANEL_BACK = 4,     // panel background of dialogs, pages, sheets
    THEME_PANEL_TEXT = 5,     // panel text
    THEME_PANEL_LINE = 6,     // panel frames and dialog lines
    THEME_SIDEBAR_BACK = 7,
    THEME_APPBAR_TEXT = 8,
    THEME_SIDEBAR_LINE = 9,
    THEME_GROUPLIST_BACK = 10,
    THEME_SHEET_BAND = 18,  // property sheet's tab band and title band
    THEME_SHEET_TITLE = 19,
    THEME_BUTTON_FILL = 20,
    THEME_BUTTON_TEXT = 21,
    THEME_BUTTON_DISABLED_BORDER = 22,
    THEME_BUTTON_DISABLED_FILL = 23,
    THEME_DISABLED_TEXT = 24,
    THEME_BUTTON_BORDER = 25,
    THEME_ACCENT = 26,  // button hover frame (and fill in style 2)
    THEME_ACCENT_TEXT = 27,
    THEME_MENU_BACK = 28,
    THEME_MENU_COLUMN = 29,
    THEME_MENU_TEXT = 30,
    THEME_MENU_GRAYED_TEXT = 31,
    THEME_MENU_HOT_FRAME = 32,
    THEME_MENU_HOT_FILL = 33,
    THEME_MENU_SEPARATOR = 34,
    THEME_BASE = 35,  // the base colour: command bar, icons
    THEME_COLUMNBAR_BACK = 36,
    THEME_COLUMNBAR_LINE = 37,
    THEME_COLUMNBAR_TEXT = 38,
    THEME_HEADING_BACK = 39,  // "<head>" controls
    THEME_HEADING_TEXT = 40,
    THEME_GROUPROW_BACK = 42,  // group rows of the report list
    THEME_GROUPROW_TEXT = 43,
    THEME_LINK = 44,
    THEME_HEADWND_BACK = 50,
    THEME_SELECTION_BACK = 51,  // list selection, hover fill
    THEME_SELECTION_TEXT = 52,
    THEME_PAGE_BACK = 53,  // application page base
    THEME_TAB_OUTLINE = 54,
    THEME_TAB_SEPARATOR = 55,
    THEME_TAB_FILL = 56,  // unselected tabs
    THEME_TAB_TEXT = 57,
    THEME_RULE_LINE = 58,  // line control, "<line>"
    THEME_HEADWND_TEXT = 59,
    THEME_SURROUND_TEXT = 60,
    THEME_SIDEBAR_PANEL = 61,
    THEME_SIDEBAR_BOTTOM = 62,
    THEME_FOCUS_BACK = 63,  // focused edit; white = none
    THEME_SIDEBAR_TOP = 64,
    THEME_BLUE_TEXT = 67,  // "<blue>" and headings
    THEME_DARK_TEXT = 68,
    THEME_GROUPBOX_BACK = 69,
    THEME_LEFTTAB_HOVER_TEXT = 70,
    THEME_LEFTTAB_HOVER_BACK = 71,
    THEME_MENU_BAR_BACK = 72,
    THEME_BASE_TEXT = 73,  // text on the base colour
    THEME_RED_TEXT = 74,   // "<red>"
    THEME_ARROW = 76,
    THEME_BLUE_DISABLED = 77,
    THEME_HELP_HEADING = 78,
    THEME_HELP_TEXT = 79,
    THEME_COLOR_COUNT = 80
};

// Entries of ThemeBitmapTable: resource ids of shared bitmaps, except 11 and
// 14, which hold command ids.
enum ThemeBitmapIndex {
    THEME_BMP_HAND_CURSOR = 0,    // cursor for systems without IDC_HAND
    THEME_BMP_SMALL_SYMBOLS = 3,  // 16-pixel symbol strip
    THEME_BMP_FRAME_PICTURE = 4,  // 32 x 16, the child frame's
    THEME_BMP_COMMANDS_16 = 6,    // command icon strips, four sizes
    THEME_BMP_COMMANDS_24 = 7,
    THEME_BMP_LARGE_SYMBOLS = 8,  // 32-pixel symbol strip
    THEME_BMP_SYMBOLS_48 = 9,
    THEME_BMP_SIDEBAR_BANNER = 10,
    THEME_BMP_BANNER_COMMAND = 11,  // command of a click on the banner
    THEME_BMP_COMMANDS_18 = 12,
    THEME_BMP_OPTION_IMAGES = 13,  // options list strip
    THEME_BMP_HELP_COMMAND = 14,   // command of the frame's help command
    THEME_BMP_SHEET_TABS = 15,     // property sheet's left tab list
    THEME_BMP_COMMANDS_22 = 16,
    THEME_BMP_COLORED_FIRST = 17,  // halves of the coloured command strip
    THEME_BMP_COLORED_SECOND = 18,
    THEME_BITMAP_COUNT = 19
};

// Entries of ThemeStyleTable.
enum ThemeStyleIndex {
    THEME_STYLE_GRADIENT = 0,    // gradient surround of dialogs
    THEME_STYLE_LIST_CLASS = 1,  // which kit list the engine makes
    THEME_STYLE_LARGE_FONT = 2,  // heading font size, tenths of a point
    THEME_STYLE_TOOLBAR_FILL = 3,
    THEME_STYLE_TOOLBAR_TEXT = 4,  // page toolbar text beside the image
    THEME_STYLE_PAGE_LINE = 5,
    THEME_STYLE_LOOK = 6,  // 0 classic, 1 flat, 2 flat + large bar
    THEME_STYLE_DIMMING = 7,
    THEME_STYLE_BAR_LINE = 8,
    THEME_STYLE_BAR_GRADIENT = 9,
    THEME_STYLE_REDUCE_FONTS = 10,  // smaller point sizes at high DPI
    THEME_STYLE_LINE_WIDTH = 11,
    THEME_STYLE_COUNT = 12
};

extern int ThemeStyleTable[THEME_STYLE_COUNT];
extern COLORREF ThemePalette[THEME_COLOR_COUNT];
extern UINT ThemeBitmapTable[THEME_BITMAP_COUNT];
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

// Pictures of the command icon strips by what they show; the numbers are
// the strips' fixed order (tools/draw_bitmaps.py draws them). The plain
// shapes have no picture of their own.
enum CommandImageIndex {
    CMD_IMAGE_BACK_CLASSIC = 0,
    CMD_IMAGE_SHAPE_1 = 1,
    CMD_IMAGE_INFO = 2,
    CMD_IMAGE_CLOSE = 3,
    CMD_IMAGE_RESTORE_WINDOW = 4,
    CMD_IMAGE_MINIMIZE = 5,
    CMD_IMAGE_APPOINTMENT = 6,
    CMD_IMAGE_NEW_CONTACT = 7,
    CMD_IMAGE_PRINT = 9,
    CMD_IMAGE_COPY = 10,
    CMD_IMAGE_HOME = 11,
    CMD_IMAGE_PASTE = 12,
    CMD_IMAGE_SEARCH = 13,
    CMD_IMAGE_LIST = 14,
    CMD_IMAGE_EDIT = 15,
    CMD_IMAGE_DELETE = 17,
    CMD_IMAGE_DETAILS = 18,
    CMD_IMAGE_SETTINGS = 19,
    CMD_IMAGE_PDF = 20,
    CMD_IMAGE_CUSTOMIZE = 21,
    CMD_IMAGE_SHAPE_23 = 23,
    CMD_IMAGE_BACK = 25,
    CMD_IMAGE_UPDATE = 26,
    CMD_IMAGE_CHECK = 27,
    CMD_IMAGE_QUESTION = 28,
    CMD_IMAGE_STOP = 29,
    CMD_IMAGE_WARNING = 30,
    CMD_IMAGE_EXIT = 32,
    CMD_IMAGE_MANUAL = 36,
    CMD_IMAGE_CSV = 39,
    CMD_IMAGE_LABEL_SHEET = 41,  // envelope / sheet of labels
    CMD_IMAGE_LABEL = 42,
    CMD_IMAGE_CONTACTS = 43,
    CMD_IMAGE_CALL = 44,
    CMD_IMAGE_GROUPS = 45,
    CMD_IMAGE_TAKE_OVER = 46,
    CMD_IMAGE_IMPORT = 47,  // also restore from a backup
    CMD_IMAGE_BACKUP = 48,
    CMD_IMAGE_REGISTER = 49,
    CMD_IMAGE_LANDSCAPE = 51,
    CMD_IMAGE_CLOUD = 52,
};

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
