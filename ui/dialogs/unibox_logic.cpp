/*
 * Turns a style word, texts and pixel sizes into what the message box shows, using string work and
 * integer arithmetic without touching a window. The style is read through three masks that don't
 * overlap, so buttons, icon and default button are chosen independently. The dialog asks for the
 * button set first, widens its buttons for the callers' captions, then lays out the row, since the
 * row arithmetic needs the final widths.
 */
#include "ui/dialogs/unibox_logic.h"

#include "base/language.h"
#include "base/stringtable.h"
#include "base/syshelpers.h"
#include "base/tokenizer.h"

namespace {

// The platform's answer ids, also in the native build.
enum {
    kIdOk = 1,
    kIdCancel = 2,
    kIdYes = 6,
    kIdNo = 7
};

}  // namespace

// Style 0x24 masks to 4 and gives results 6, 7, 0, so the third button stays hidden. A button set
// without a case falls back to a single OK.
CUniBoxButtonSet DecodeBoxButtons(UINT style)
{
    CUniBoxButtonSet set;
    switch (style & 0x0F) {
    case 1:  // OK, Cancel
        set.m_nResult[0] = kIdOk;
        set.m_nResult[1] = kIdCancel;
        break;
    case 3:  // Yes, No, Cancel
        set.m_nResult[0] = kIdYes;
        set.m_nResult[1] = kIdNo;
        // Its caption id stays 0, so this button keeps the template's caption.
        set.m_nResult[2] = kIdCancel;
        set.m_nCaptionId[0] = IDS_UNIBOX_YES;
        set.m_nCaptionId[1] = IDS_UNIBOX_NO;
        break;
    case 4:  // Yes, No
        set.m_nResult[0] = kIdYes;
        set.m_nResult[1] = kIdNo;
        set.m_nCaptionId[0] = IDS_UNIBOX_YES;
        set.m_nCaptionId[1] = IDS_UNIBOX_NO;
        break;
    default:
        set.m_nResult[0] = kIdOk;
        break;
    }
    return set;
}

UINT GetBoxDefaultButtonId(UINT style)
{
    switch (style & 0xF00) {
    case 0x100: return IDC_UNIBOX_BUTTON2;
    case 0x200: return IDC_UNIBOX_BUTTON3;
    default: return IDC_UNIBOX_BUTTON1;
    }
}

int GetBoxIconImage(UINT style)
{
    switch (style & 0xF0) {
    case 0x10: return 29;
    case 0x20: return 28;
    case 0x40: return 2;
    case 0x80: return 27;
    default: return 30;
    }
}

CString PrepareBoxText(const CString& text)
{
    const int firstBreak = text.Find("<br>");
    if (firstBreak < 0)
        return text;
    CString first = text.Left(firstBreak);
    if (first.Find("<strong>") < 0)
        return text;
    // The first part excludes the break itself, which the return line adds back.
    // "<strong>A</strong><br>B" thus becomes "<h1>A</h1><br><br>B".
    first.Replace("<strong>", "<h1>");
    first.Replace("</strong>", "</h1><br>");
    return first + text.Mid(firstBreak);
}

CString MakeBoxViewText(int image, const CString& text)
{
    CString view;
    view.Format("<img%d><tab45>%s", image, text.GetString());
    // The closing break is added only after this replacement, so no indent follows it: image 30
    // with "A<br>B" gives "<img30><tab45>A<br><tab45>B<br>".
    view.Replace("<br>", "<br><tab45>");
    view += "<br>";
    return view;
}

void SplitBoxCaptions(const CString& captions, CString out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i].Empty();
    if (captions.IsEmpty())
        return;
    CTokenizer pieces(captions, "|");
    for (int i = 0; i < 3 && i < pieces.m_nCount; ++i)
        out[i] = pieces.GetItem(i);
}

CString MakeCountdownText(int seconds)
{
    CString left;
    if (seconds == 1)
        LoadTranslatedString(left, IDS_UNIBOX_ONE_SECOND);
    else
        FormatTranslatedString(left, IDS_UNIBOX_SECONDS, seconds);
    CString line;
    LoadStringResource(IDS_UNIBOX_COUNTDOWN, line);
    TranslateAndReplace(line, "[SEKUNDEN]", left);
    return MakeLinkMarkup(line);
}

int WidenBoxButton(int width, int textWidth, int aveCharWidth)
{
    // With an average of 6 the extra is 18, so a text of 80 needs 98: a width of 75 grows to 98, a
    // width of 100 stays.
    const int extra = aveCharWidth ? 12 * aveCharWidth / 4 : 12;
    const int needed = textWidth + extra;
    return width < needed ? needed : width;
}

void LayoutBoxButtons(int clientLeft, int clientRight, int count, const int* widths, int* lefts)
{
    if (count <= 0)
        return;
    if (count == 1) {
        lefts[0] = clientRight - widths[0] - 10;
        return;
    }
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += widths[i];
    // Two widths of 75 in 0..300 leave 130 spare, so the lefts are 130 and 215 and the row ends at
    // 290. A negative spare counts as 0: the row then starts at the left edge.
    int spare = clientRight - clientLeft - sum - 10 * count;
    lefts[0] = clientLeft + (spare > 0 ? spare : 0);
    for (int i = 1; i < count; ++i)
        lefts[i] = lefts[i - 1] + widths[i - 1] + 10;
}

int GetBoxGrowth(int textHeight, int lineHeight, int viewHeight, int minHeight, int maxGrowth)
{
    int needed = textHeight + lineHeight / 2;
    if (needed < minHeight)
        needed = minHeight;
    if (viewHeight >= needed)
        return 0;
    const int growth = needed - viewHeight;
    return growth < maxGrowth ? growth : maxGrowth;
}
