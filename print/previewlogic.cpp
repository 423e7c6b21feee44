/*
 * Pure calculations for a print preview: where the page lies, how far it scrolls, which commands
 * are enabled, and what texts and file names are shown. The functions keep no state; the caller
 * passes in the scroll position or page index and stores the result. The zoomed page rectangle
 * takes its height from the page ratio, and the mail names build on one another, ending in a check
 * for a plain file name.
 */
#include "print/previewlogic.h"

#include <algorithm>
#include <cstring>

#include "base/folders.h"

#include "print/printdoc.h"

double PreviewPageRatio(const CPrintDocument* doc)
{
    if (doc) {
        const RECT& page = doc->m_rcPage;
        const int width = page.right - page.left;
        const int height = page.bottom - page.top;
        if (width > 0 && height > 0)
            return static_cast<double>(height) / width;
    }
    return 297.0 / 210.0;
}

RECT PreviewPageRect(const RECT& client, bool zoom, int scroll, const CPrintDocument* doc)
{
    if (!zoom)
        return client;
    // Only the width comes from the client area, so the bottom may lie far below it: 500 pixels
    // wide at the A4 ratio gives a height of 707.
    const int top = client.top - scroll;
    const int height = static_cast<int>((client.right - client.left) * PreviewPageRatio(doc));
    return RECT{client.left, top, client.right, top + height};
}

int PreviewScrollMax(int pageHeight, int clientHeight)
{
    return std::max(0, pageHeight - clientHeight);
}

int PreviewScrollPosition(int code, int position, int max, int thumb)
{
    switch (code) {
    case 0:  // SB_LINEUP
        return position > 0 ? position - 1 : position;
    case 1:  // SB_LINEDOWN
        return position < max ? position + 1 : position;
    case 2:  // SB_PAGEUP
        return position > 0 ? std::max(0, position - 10) : position;
    case 3:  // SB_PAGEDOWN
        return position < max ? std::min(max, position + 10) : position;
    case 4:  // SB_THUMBPOSITION
    case 5:  // SB_THUMBTRACK
        // Returned without clamping, so the caller must supply a thumb value within 0 to max.
        return thumb;
    default:
        return position;
    }
}

int PreviewWheelPosition(int position, int delta, int max)
{
    // The division truncates, so a delta under 5 moves nothing. The inner max keeps the bounds
    // ordered, as std::clamp requires.
    return std::clamp(position + delta / -5, 0, std::max(0, max));
}

bool PreviewCommandEnabled(int command, bool landscapeShown, bool landscapeAvailable, bool quickPdfUsable)
{
    switch (command) {
    case kCmdPdfFile:
    case kCmdZoom:
        return !landscapeShown;
    case kCmdPdfMail:
        return quickPdfUsable || !landscapeShown;
    case kCmdLandscape:
        return landscapeAvailable;
    default:
        return true;
    }
}

int PreviewStepPage(int current, int count, int arrow)
{
    if (arrow == 0 && current > 0)
        return current - 1;
    // With a count of 0 the index stays 0.
    if (arrow == 1 && current < count - 1)
        return current + 1;
    return current;
}

CString PreviewPageText(const char* format, int current, int count)
{
    CString page;
    // The index counts from 0: 0 of 3 pages shows as 1 and 3.
    page.Format(format, current + 1, count);
    CString text;
    text.Format("<h1>%s", page.GetString());
    return text;
}

CString PreviewPdfFileProposal(const char* text)
{
    CString name(text);
    // Lower-casing first lets the pattern match ".PDF" too.
    name.MakeLower();
    name.Replace(".pdf", "");
    return name;
}

CString PreviewPdfMailName(const char* title, const char* appTitle)
{
    CString name = title && *title ? title : appTitle;
    if (name.GetLength() < 4 || name.Right(4).CompareNoCase(".pdf") != 0)
        name += ".pdf";
    return name;
}

CString PreviewPlainMailName(const char* title, const char* appTitle)
{
    CString plain = title ? title : "";
    for (int i = 0; i < plain.GetLength(); ++i) {
        // Unsigned, or characters above 127 could be negative and count as control characters.
        const unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c < 32 || std::strchr("\\/:<>\"|?*", c))
            plain.SetAt(i, '_');
    }
    if (!plain.IsEmpty() && !IsPlainFileName(plain))
        plain.Empty();
    CString name = PreviewPdfMailName(plain, appTitle);
    if (!IsPlainFileName(name))
        name = PreviewPdfMailName(appTitle, "");
    return name;
}
