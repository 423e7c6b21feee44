#pragma once
// What every page of the main frame shares without a window: the page kinds,
// the proportional layout table of a page's controls, the period commands,
// and the shell's "HomeDisabled" value that the page-switch group reads.

#include "fw/platform.h"

// Page kinds of the main frame.
enum PageKind {
    VIEW_KONTAKTE = 0,
    VIEW_OPTIONEN = 1,
    VIEW_DRUCKEN = 2,
    VIEW_LISTE = 3,
    VIEW_ETIKETTEN = 4,
    VIEW_HANDBUCH = 5,
    VIEW_HOME = 6,
    VIEW_CLOUD = 7,
    VIEW_COUNT = 8,
};

// Any kind outside 0..7 counts as contacts.
int NormalizePageKind(int kind);

// "HomeDisabled" as read at start (1 when missing); the pages' command lists
// leave out the home button while it is set.
extern int g_nHomeDisabled;

// One recorded control of a page's layout table.
struct CPageLayoutEntry {
    int id = 0;
    RECT rect = {0, 0, 0, 0};
    BYTE reserved = 0;
    BYTE isCombo = 0;
    BYTE isPicture = 0;
};

enum {
    PAGE_LAYOUT_MAX = 200
};

// Combo-box flag of a window class name (lower-cased inside).
bool IsLayoutComboClass(const char* className);
// Picture flag: a static whose style has all of the bits 0x0E.
bool IsLayoutPicture(const char* className, DWORD style);
// The rectangle of a recorded control for a client of the current size, or
// false when the current client or the recorded page has no area.
bool ScaleLayoutEntry(const CPageLayoutEntry& page, const CPageLayoutEntry& entry, int clientWidth,
                      int clientHeight, RECT& out);

// The year a period command 53306, 53308..53316 stands for, 0 for others.
int PeriodYearOfCommand(UINT command, int lastOfferedYear);
