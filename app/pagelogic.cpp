#include "app/pagelogic.h"

#include <cctype>
#include <cstring>
#include <string>

int NormalizePageKind(int kind)
{
    return kind >= 0 && kind < VIEW_COUNT ? kind : VIEW_KONTAKTE;
}

int ChooseFirstPage(int startAtView, int lastChild, int homeDisabled)
{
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

bool IsLayoutComboClass(const char* className)
{
    std::string name(className ? className : "");
    for (char& c : name)
        c = (char)std::tolower((unsigned char)c);
    return name.find("combobox") != std::string::npos;
}

bool IsLayoutPicture(const char* className, DWORD style)
{
    std::string name(className ? className : "");
    for (char& c : name)
        c = (char)std::tolower((unsigned char)c);
    return name.find("static") != std::string::npos && (style & 0x0E) == 0x0E;
}

bool ScaleLayoutEntry(const CPageLayoutEntry& page, const CPageLayoutEntry& entry, int clientWidth,
                      int clientHeight, RECT& out)
{
    int recordedWidth = page.rect.right - page.rect.left;
    int recordedHeight = page.rect.bottom - page.rect.top;
    if (clientWidth < 1 || clientHeight < 1 || recordedWidth < 1 || recordedHeight < 1)
        return false;
    double fx = (double)clientWidth / recordedWidth;
    double fy = (double)clientHeight / recordedHeight;
    const RECT& r = entry.rect;
    int left = (int)(r.left * fx);
    int top = (int)(r.top * fy);
    int width = (int)((r.right - r.left) * fx);
    int height = (int)((r.bottom - r.top) * fy);
    if (entry.isCombo || entry.isPicture)
        height = r.bottom - r.top;
    if (entry.isPicture)
        width = r.right - r.left;
    out = RECT{ left, top, left + width, top + height };
    return true;
}

int PeriodYearOfCommand(UINT command, int lastOfferedYear)
{
    if (command == 53306)
        return lastOfferedYear - 9;
    if (command >= 53308 && command <= 53316)
        return lastOfferedYear - 9 + (int)(command - 53307);
    return 0;
}
