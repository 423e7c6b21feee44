#pragma once
// The index tabs' arithmetic without a window: "123" and "A" .. "Z" share
// the strip's height from top to bottom.

#include <functional>

#include "fw/cstring.h"

enum : int {
    REGISTER_TAB_COUNT = 27,
    REGISTER_FONT_START = 10,
    REGISTER_FONT_UNMEASURED = 9,  // below this size the font is taken as it is
    REGISTER_TEXT_SPARE = 4,
};

// "123", then "A" .. "Z".
CString GetRegisterTabText(int index);
// Client height / tab count (at least one tab in the division).
int GetRegisterTabHeight(int clientHeight, int tabCount);
// The tab at a client point; -1 outside the client, for a tab height that
// is not positive, past the last tab or on a flagged tab (flags may be
// null).
int RegisterHitTest(int x, int y, int clientWidth, int clientHeight, int tabHeight, int tabCount,
                    const int* flags);
// Points from 10 down: a size is taken when "A" at that size (textHeight)
// fits the tab with 4 pixels to spare; below 9 points it is taken as it is.
int ChooseRegisterFontSize(int tabHeight, const std::function<int(int points)>& textHeight);
// The letter an index tab jumps to: 0 for "123" (the first card), else
// "a" .. "z"; -1 for no tab.
int RegisterTabLetter(int tab);
