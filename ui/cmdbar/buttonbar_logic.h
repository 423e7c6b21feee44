#pragma once
// Caption and layout rules of the button bar, free of windows.

#include "fw/cstring.h"
#include "fw/platform.h"

const int kMaxBarButtons = 20;

// The "|"-separated caption: at most kMaxBarButtons texts; a piece starting
// with "<b>" (any case) loses it and is bold. Returns the count.
int SplitButtonBarCaption(const CString& caption, CString* texts, BOOL* bold);

// One rectangle per button: full client height, width text + 4 * a (+16 with
// a menu), 1 pixel apart from the left edge; alignment 2 moves the row so
// that it ends 1 pixel before the right edge (only when that moves it right).
void LayoutButtonBar(const RECT& client, const int* textWidths, const BOOL* hasMenu, int count, int widthOfA,
                     int align, RECT* rects);
