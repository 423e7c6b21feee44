/*
 * Plain calculations and string splitting for the toolbar, with no window or shared state.
 */
#include "ui/cmdbar/mytoolbar_logic.h"

#include <algorithm>

int GetToolbarMaxButtonWidth(int screenWidth, int buttons, int separators)
{
    if (screenWidth <= 0)
        return 50;
    // With 1280 pixels, 20 buttons and 4 separators: (1280 - 32 - 8) / 20 = 62.
    const int width = (screenWidth - 8 * separators - 8) / std::max(1, buttons);
    return std::min(100, std::max(50, width));
}

CString GetToolbarCaption(const CString& commandString)
{
    if (commandString.IsEmpty())
        return "NO TEXT";
    const int at = commandString.Find('\n');
    if (at > 0 && at < commandString.GetLength() - 1)
        return commandString.Mid(at + 1);
    return commandString;
}

CString GetToolbarTip(const CString& commandString)
{
    const int at = commandString.Find('\n');
    return at >= 0 ? commandString.Left(at) : commandString;
}

int GetToolbarStripImageSize(int stripHeight)
{
    return std::min(32, std::max(16, stripHeight));
}

int GetToolbarImageOffset(int imageSize)
{
    // An 18-pixel image starts at 3; a 32-pixel one would give -4 and starts at 0.
    return std::max(0, (24 - imageSize) / 2);
}
