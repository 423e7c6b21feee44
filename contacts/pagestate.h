#pragma once
// Program-wide values of the contacts pages, set and read on the UI
// thread, and the small rules around them.

#include "fw/cstring.h"
#include "fw/platform.h"

enum : UINT {
    IDS_ALL_CONTACTS = 152,
    GALLERY_FONT_SIZE = 100,  // tenths of a point at 96 dots per inch
    GALLERY_FONT_MIN = 90,
};

// The search text the next contacts page takes over (and empties); the
// main frame fills it from the search popup.
CString& PendingSearchText();
// The contact the next contacts page selects (0 = none); it stays pending
// until a page finds its card.
DWORD& PendingContactId();
// What the search popup shows when it opens: the last text typed.
CString& SearchPopupText();

// "Alle Kontakte" for the filter -1, else the group's name.
CString MakeGroupCaption(int groupFilter);

// LOGPIXELSY / 96 limited to 1.0 .. 1.5.
double ComputeDpiFactor(int logPixelsY);
// The gallery's font in tenths of a point: 100 / factor + 0.5, at least 90.
int GalleryFontSizeForFactor(double factor);
// The factor of the first call, for the run.
double GetGalleryDpiFactor(int logPixelsY);
