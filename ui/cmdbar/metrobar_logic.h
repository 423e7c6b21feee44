#pragma once
// The command bar's portable part: one button record, the texts a command
// string gives a button, the colours the bar derives from its base colour,
// and the layout arithmetic (widths, placement, bar height). The window
// side is ui/cmdbar/metrobar_win.cpp.

#include "fw/cstring.h"
#include "fw/platform.h"
#include "ui/core/tilearray.h"

// Style word of a button.
enum : UINT {
    METRO_KIND_MASK = 0x000F,  // 2 = right-hand group
    METRO_KIND_RIGHT = 2,
    METRO_PAGE_IMAGE = 0x0200,  // the page draws the image
    METRO_DROPDOWN = 0x0400,    // drop-down arrow, 20 pixels wider
    METRO_NO_IMAGE = 0x0800,
    METRO_MENU_BY_PAGE = 0xFFFE,  // menu id: the page shows the drop-down
};

struct CMetroBarItem {
    int isCommand = 0;
    int image = -1;
    UINT command = 0;
    UINT menuId = 0;
    CString caption;
    CString toolTip;
    int enabled = 1;
    int checked = 0;
    RECT rect = {0, 0, 0, 0};
    int width = 0;
    int kind = 0;
    int pageImage = 0;
    int dropDown = 0;
    int visible = 1;
};

typedef CTileArrayT<CMetroBarItem> CMetroBarItemArray;

// Caption of a button from its command's string: the part after the first
// "\n" when that stands at 0 < p < length - 1, else the whole string.
CString MetroCaptionFromString(const CString& commandString);
// Tooltip: the part before the first "\n" for a button with a caption, the
// part after it for an icon-only button (empty when there is none).
CString MetroToolTipFromString(const CString& commandString, bool showsCaption);

// A button as AddItem builds it (caption from the command string unless
// noCaption; image from the command image unless command 0 or 0x800).
CMetroBarItem MakeMetroBarItem(UINT command, UINT style, bool noCaption, const CString& commandString,
                               int commandImage);

struct CMetroBarColors {
    COLORREF bar;
    COLORREF text;
    COLORREF disabledText;
    COLORREF hoverFill;
    COLORREF line;
    COLORREF frame;
};
// palette35 and palette2: the theme's base and line colours for light bars.
CMetroBarColors ComputeMetroBarColors(COLORREF base, COLORREF palette35, COLORREF palette2);

struct CMetroBarMetrics {
    int iconWidth = 20;
    int iconHeight = 20;
    int spacing = 0;  // horizontal spacing and icon-caption gap
    int inset = 0;    // horizontal inset
    int vSpacing = 3;
    int vMargin = 3;
    int avgCharWidth = 0;
    bool showCaptions = true;
};
// The spacings of a bar font: spacing = average width, inset = half of it,
// vertical spacing max(3, height / 6), vertical margin max(3, height / 4).
void SetMetroMetricsFromFont(CMetroBarMetrics& m, int avgCharWidth, int textHeight);

// Width of one button; captionWidth is the measured width of its caption.
int MetroButtonWidth(const CMetroBarItem& item, const CMetroBarMetrics& m, int captionWidth);
// Places the buttons (widths already set): the right-hand group from
// clientWidth minus its total width, but never left of the end of the
// others, which start at 0; every rectangle spans 0..height. Returns the
// total width of the left-hand buttons.
int PlaceMetroButtons(CMetroBarItemArray& items, int clientWidth, int height);
// max(icon height, 4 * tmHeight / 3) + 2 * (vertical spacing + margin).
int MetroBarHeight(const CMetroBarMetrics& m, int tmHeight);
