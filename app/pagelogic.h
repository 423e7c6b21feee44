#pragma once
// The shell's decisions that need no window: the first page of a start, the
// back history of the main frame and the next due date of the automatic
// backup. Page kinds and the page layout table are the page base's
// (ui/pages/pagelayout.h).

#include "base/arrays.h"
#include "ui/pages/pagelayout.h"
#include "base/date.h"
#include "fw/platform.h"

// startAtView (-1 when missing) wins unless negative; then lastChild (6
// when missing). Outside 0..7, or home while home is disabled: contacts.
int ChooseFirstPage(int startAtView, int lastChild, int homeDisabled);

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
