/*
 * Looks up values kept per item data and chooses a row's next check state and background.
 */
#include "ui/lists/listvalues.h"

#include "ui/core/theme.h"

int CListDataValues::Get(LPARAM data) const
{
    // A find, since operator[] would add an entry for every unknown value.
    auto it = m_values.find(data);
    return it == m_values.end() ? 0 : it->second;
}

int GetNextListCheckState(int state, BOOL threeStates)
{
    if (threeStates)
        return state == 0 ? 1 : (state == 1 ? 2 : (state == 2 ? 0 : 1));
    return state < 1 ? 1 : 0;
}

COLORREF GetListRowBackground(int colorIndex, BOOL allRowColors)
{
    if (allRowColors)
        return colorIndex < 0 ? 0xFFFFFF : GetRowColor(colorIndex);
    if (colorIndex < 0 || colorIndex > 7)
        return 0xFFFFFF;
    return RowColorTable[2][colorIndex];
}
