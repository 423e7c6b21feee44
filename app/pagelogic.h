#pragma once
// The shell's decisions that need no window: the first page of a start, the
// back history of the main frame, the next due date of the automatic
// backup, and the proportional layout of a page's controls.

#include "base/arrays.h"
#include "base/date.h"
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

// startAtView (-1 when missing) wins unless negative; then lastChild (6
// when missing). Outside 0..7, or home while home is disabled: contacts.
int ChooseFirstPage(int startAtView, int lastChild, int homeDisabled);
// Any kind outside 0..7 counts as contacts.
int NormalizePageKind(int kind);

// The main frame's back history of page kinds, unbounded. A switch to
// another kind records the kind being left, unless the switch itself comes
// from the history; Back takes the last entry.
class CPageHistory {
public:
    void RecordSwitch(int currentKind, int newKind, bool fromHistory);
    // FALSE when empty; else the last entry, removed.
    BOOL Pop(int& kind);
    void RemoveKind(int kind);
    BOOL IsEmpty() const { return m_kinds.GetSize() == 0; }
    int GetCount() const { return (int)m_kinds.GetSize(); }
    int GetAt(int index) const { return (int)m_kinds[index]; }

private:
    CMyDWordArray m_kinds;
};

// The automatic backup's next due date after a successful run: next moved
// on by the interval (0 one day, 1 seven days, other one month) until it
// lies after today.
CDate AdvanceBackupDate(const CDate& next, const CDate& today, int interval);

// One recorded control of a page's layout table.
struct CPageLayoutEntry {
    int id = 0;
    RECT rect = { 0, 0, 0, 0 };
    BYTE reserved = 0;
    BYTE isCombo = 0;
    BYTE isPicture = 0;
};

enum { PAGE_LAYOUT_MAX = 200 };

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
