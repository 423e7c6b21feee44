#pragma once
// The portable side of the symbol and language pickers: which languages the
// language combo lists and with which item data, the date-format example
// lines, what the picker's answer does to the current language, and the
// symbol list's sizes. The dialogs are in ui/dialogs/pickers_win.cpp.

#include "fw/cstring.h"
#include "fw/platform.h"

enum : UINT {
    IDD_SYMBOL_PICKER = 24638,
    IDC_SYMBOL_LIST = 49223,
    IDC_SYMBOL_NONE = 3,  // "Kein Symbol" link, hidden unless offered
    IDD_LANGUAGE_PICKER = 24582,
    IDC_LANGUAGE_HEADING = 20481,
    IDC_DATEFORMAT_HEADING = 20482,
    IDC_LANGUAGE_COMBO = 20483,
    IDC_DATEFORMAT_COMBO = 20484,
    IDB_LANGUAGE_FLAGS = 24584,  // 18 flags of 16 x 16
};

enum : UINT {
    IDS_SYMBOL_ITEM = 29076,  // "Symbol %d"
    IDS_SYMBOL_NONE_CHOSEN = 29077,
    IDS_DATE_PATTERN_FIRST = 29500,  // 29500-29505 "dd.mm.yyyy" .. "yyyy-mm-dd"
};

enum {
    DATE_FORMAT_COUNT = 6
};

// The languages the combo lists, in index order: German always, the others
// when offered. Returns their count; indexes go to out (7 entries).
int GetListedLanguages(const int offered[7], int out[7]);
// Item data of a language line: the flag image in the low byte, the
// language index above it.
inline DWORD LanguageItemData(int language) { return (DWORD)(language + 256 * language); }

// One date-format line: the pattern filled with the date ("dd" the day and
// "mm" the month with two digits, "yyyy" the year with four), then the
// pattern in parentheses.
CString MakeDateFormatLine(const CString& pattern, int day, int month, int year);

// The language that the picker's OK leaves: the chosen one when the combo
// showed a selection and it is a language index, else the current one (a
// current language that the combo does not list stays).
int ResolveChosenLanguage(int current, bool selectionShown, int chosen);

// Symbols in a strip of that width in pixels (32 each); 1 when the width
// cannot be read (0 or less).
int GetSymbolCount(int stripWidth);
// Whether item index lies outside the visible page of the list.
bool IsOutsidePage(int index, int topIndex, int countPerPage);
