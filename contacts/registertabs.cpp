/*
 * Computes labels, sizes and hits for the index strip, where tab 0 is "123" and tabs 1 to 26 are
 * letters.
 */
#include "contacts/registertabs.h"

#include <algorithm>

CString GetRegisterTabText(int index)
{
    if (index == 0)
        return "123";
    CString text;
    // 1 gives character 65, "A"; 26 gives 90, "Z".
    if (index > 0 && index < REGISTER_TAB_COUNT)
        text.Format("%c", 64 + index);
    return text;
}

int GetRegisterTabHeight(int clientHeight, int tabCount)
{
    return clientHeight / std::max(1, tabCount);
}

int RegisterHitTest(int x, int y, int clientWidth, int clientHeight, int tabHeight, int tabCount,
                    const int* flags)
{
    if (x < 0 || y < 0 || x >= clientWidth || y >= clientHeight || tabHeight <= 0)
        return -1;
    const int tab = y / tabHeight;
    // The remainder below the last tab can yield a number past the end, so the range is tested
    // before flags is indexed.
    if (tab >= tabCount || (flags && flags[tab] == 1))
        return -1;
    return tab;
}

int ChooseRegisterFontSize(int tabHeight, const std::function<int(int points)>& textHeight)
{
    int size = REGISTER_FONT_START;
    // An 18 pixel tab leaves 14 for the text. If neither 10 nor 9 points fit, the loop ends at 8
    // without measuring it.
    while (size >= REGISTER_FONT_UNMEASURED && tabHeight - REGISTER_TEXT_SPARE < textHeight(size))
        --size;
    return size;
}

int RegisterTabLetter(int tab)
{
    if (tab < 0 || tab >= REGISTER_TAB_COUNT)
        return -1;
    return tab == 0 ? 0 : 'a' + tab - 1;
}
