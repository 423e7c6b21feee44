/*
 * Works out the pickers' lists, texts and answers from plain values, without touching a window.
 */
#include "ui/dialogs/pickers_logic.h"

int GetListedLanguages(const int offered[7], int out[7])
{
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        if (i == 0 || offered[i])
            out[count++] = i;
    }
    return count;
}

CString MakeDateFormatLine(const CString& pattern, int day, int month, int year)
{
    // The inserted parts are numbers, so no replacement creates a new placeholder.
    CString text = pattern;
    CString part;
    part.Format("%02d", day);
    text.Replace("dd", part);
    part.Format("%02d", month);
    text.Replace("mm", part);
    part.Format("%04d", year);
    text.Replace("yyyy", part);
    return text + " (" + pattern + ")";
}

int ResolveChosenLanguage(int current, bool selectionShown, int chosen)
{
    if (!selectionShown || chosen < 0 || chosen > 6)
        return current;
    return chosen;
}

int GetSymbolCount(int stripWidth)
{
    if (stripWidth <= 0)
        return 1;
    // An incomplete last symbol is dropped: 100 pixels give 3.
    return stripWidth / 32;
}

bool IsOutsidePage(int index, int topIndex, int countPerPage)
{
    // With top 4 and 5 per page, 4 to 8 are visible.
    return index < topIndex || index > topIndex + countPerPage - 1;
}
