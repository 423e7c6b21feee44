/*
 * Does the arithmetic for page layout and period commands without touching a window. The two
 * class-name tests supply flags when a control is recorded, and ScaleLayoutEntry reads them later
 * to decide which sizes stay fixed.
 */
#include "ui/pages/pagelayout.h"

#include <cctype>
#include <string>

int g_nHomeDisabled = 1;

int NormalizePageKind(int kind)
{
    return kind >= 0 && kind < VIEW_COUNT ? kind : VIEW_KONTAKTE;
}

bool IsLayoutComboClass(const char* className)
{
    std::string name(className ? className : "");
    // The cast matters because tolower is undefined for negative char values.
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
    // The casts cut off fractions: with a page recorded 400 wide and a client of 600, left 10 and
    // width 75 become 15 and 112, so right is 127.
    int left = (int)(r.left * fx);
    int top = (int)(r.top * fy);
    int width = (int)((r.right - r.left) * fx);
    int height = (int)((r.bottom - r.top) * fy);
    // Combo boxes keep their recorded height but stretch in width; pictures keep both. Positions
    // scale in either case.
    if (entry.isCombo || entry.isPicture)
        height = r.bottom - r.top;
    if (entry.isPicture)
        width = r.right - r.left;
    out = RECT{left, top, left + width, top + height};
    return true;
}

int PeriodYearOfCommand(UINT command, int lastOfferedYear)
{
    if (command == 53306)
        return lastOfferedYear - 9;
    // The ids skip 53307, which yields 0. With 2025 as the last year, 53306 gives 2016, 53308
    // gives 2017 and 53316 gives 2025.
    if (command >= 53308 && command <= 53316)
        return lastOfferedYear - 9 + (int)(command - 53307);
    return 0;
}
