/*
 * Works out the start page, the back history and backup dates from plain values passed in, without
 * reading settings or windows.
 */
#include "app/pagelogic.h"


int ChooseFirstPage(int startAtView, int lastChild, int homeDisabled)
{
    // Example: -1 with lastChild 6 gives 6, but startAtView 9 gives contacts without falling back
    // to lastChild.
    int v = startAtView < 0 ? lastChild : startAtView;
    if (v < 0 || v >= VIEW_COUNT)
        return VIEW_KONTAKTE;
    if (v == VIEW_HOME && homeDisabled)
        return VIEW_KONTAKTE;
    return v;
}

void CPageHistory::RecordSwitch(int currentKind, int newKind, bool fromHistory)
{
    if (newKind != currentKind && !fromHistory)
        m_kinds.Add((DWORD)currentKind);
}

BOOL CPageHistory::Pop(int& kind)
{
    INT_PTR n = m_kinds.GetSize();
    if (n == 0)
        return FALSE;
    kind = (int)m_kinds[n - 1];
    m_kinds.RemoveAt(n - 1);
    return TRUE;
}

void CPageHistory::RemoveKind(int kind)
{
    m_kinds.RemoveValue((DWORD)kind);
}

CDate AdvanceBackupDate(const CDate& next, const CDate& today, int interval)
{
    CDate date(next);
    // An empty date starts at today, which is not after today, so at least one step follows:
    // interval 1 gives today plus seven days. A date already in the future comes back unchanged.
    if (date.IsEmpty())
        date = today;
    // Bounded: a month step over 3000 years ends any loop.
    for (int guard = 0; guard < 40000 && !(date > today); ++guard) {
        if (interval == 0)
            date.AddDays(1);
        else if (interval == 1)
            date.AddDays(7);
        else
            date.AddMonth();
    }
    return date;
}
