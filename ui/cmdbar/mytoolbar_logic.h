#pragma once
// Sizes and texts of the classic page toolbar, apart from its window.

#include "fw/cstring.h"

// Largest button width: the screen width less 8 pixels per separator and 8
// more, shared by the buttons (a list without buttons counts as one),
// limited to 50..100; 50 when the screen width is unknown (0 or less).
int GetToolbarMaxButtonWidth(int screenWidth, int buttons, int separators);
// A button's caption from the command's string: the part after the first
// "\n" when that is neither the first nor the last character, else the
// whole string; "NO TEXT" for a command without a string.
CString GetToolbarCaption(const CString& commandString);
// A button's tooltip: the part before the first "\n", else the whole string.
CString GetToolbarTip(const CString& commandString);
// Side of the strip's images: its height limited to 16..32.
int GetToolbarStripImageSize(int stripHeight);
// Where an s-pixel image sits in its 24-pixel cell (both axes), never
// below 0.
int GetToolbarImageOffset(int imageSize);
