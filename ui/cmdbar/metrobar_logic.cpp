/*
 * Splits command strings into captions and tooltips, fills button records from a style word,
 * derives the bar's colours and does its size arithmetic, all without a window. The caller
 * measures font and caption, stores each computed width in its record and only then has the
 * records placed, because placing turns the stored widths into rectangles. No state is kept
 * between calls.
 */
#include "ui/cmdbar/metrobar_logic.h"
#include "base/syshelpers.h"

CString MetroCaptionFromString(const CString& commandString)
{
    int p = commandString.Find('\n');
    // "Open a file\nOpen" has p = 11 and length 16, so the caption is "Open". In "Open\n" the
    // break is the last character, so the whole string comes back, break included.
    if (p > 0 && p < commandString.GetLength() - 1)
        return commandString.Mid(p + 1);
    return commandString;
}

CString MetroToolTipFromString(const CString& commandString, bool showsCaption)
{
    int p = commandString.Find('\n');
    if (showsCaption)
        return p < 0 ? commandString : commandString.Left(p);
    if (p < 0)
        return CString();
    CString rest = commandString.Mid(p + 1);
    // A third part is cut off: "A\nB\nC" gives "B" here.
    int q = rest.Find('\n');
    return q < 0 ? rest : rest.Left(q);
}

CMetroBarItem MakeMetroBarItem(UINT command, UINT style, bool noCaption, const CString& commandString,
                               int commandImage)
{
    CMetroBarItem item;
    item.command = command;
    item.isCommand = command != 0;
    if (!noCaption)
        item.caption = MetroCaptionFromString(commandString);
    item.image = (command == 0 || (style & METRO_NO_IMAGE)) ? -1 : commandImage;
    item.kind = (int)(style & METRO_KIND_MASK);
    item.pageImage = (style & METRO_PAGE_IMAGE) ? 1 : 0;
    item.dropDown = (style & METRO_DROPDOWN) ? 1 : 0;
    item.visible = 1;
    return item;
}

CMetroBarColors ComputeMetroBarColors(COLORREF base, COLORREF palette35, COLORREF palette2)
{
    CMetroBarColors c;
    // Luminance makes three bands: below 151 white text, 151 to 220 dark text, both with accents
    // shifted from the base; from 221 dark text with the palette colours passed in.
    int l = GetColorLuminance(base);
    c.bar = base;
    c.text = l < 151 ? 0xFFFFFF : 0x141414;
    if (l < 221) {
        c.disabledText = ShiftColor(base, 70);
        c.hoverFill = ShiftColor(base, 50);
        c.line = ShiftColor(base, 50);
        c.frame = ShiftColor(base, -10);
    } else {
        c.disabledText = 0x5A5A5A;
        c.hoverFill = palette35;
        c.line = palette2;
        c.frame = ShiftColor(c.line, -20);
    }
    return c;
}

void SetMetroMetricsFromFont(CMetroBarMetrics& m, int avgCharWidth, int textHeight)
{
    m.avgCharWidth = avgCharWidth;
    m.spacing = avgCharWidth;
    m.inset = avgCharWidth / 2;
    m.vSpacing = textHeight / 6 > 3 ? textHeight / 6 : 3;
    m.vMargin = textHeight / 4 > 3 ? textHeight / 4 : 3;
}

int MetroButtonWidth(const CMetroBarItem& item, const CMetroBarMetrics& m, int captionWidth)
{
    if (!item.visible)
        return 0;
    if (!item.isCommand)
        return m.avgCharWidth;
    bool caption = m.showCaptions && !item.caption.IsEmpty();
    bool icon = item.image >= 0 || item.pageImage;
    int w = 0;
    if (caption)
        w += captionWidth;
    if (icon)
        w += m.iconWidth;
    if (caption && icon)
        w += m.spacing;
    // With inset 3, spacing 6, a 20-pixel icon and a 30-pixel caption: 30 + 20 + 6 + 18 = 74, or
    // 94 with a drop-down arrow.
    w += 2 * (m.inset + m.spacing);
    if (item.dropDown)
        w += 20;
    return w;
}

int PlaceMetroButtons(CMetroBarItemArray& items, int clientWidth, int height)
{
    int rightTotal = 0;
    for (int i = 0; i < items.GetSize(); ++i)
        if (items[i].kind == METRO_KIND_RIGHT)
            rightTotal += items[i].width;
    int leftTotal = 0;
    for (int i = 0; i < items.GetSize(); ++i)
        if (items[i].kind != METRO_KIND_RIGHT)
            leftTotal += items[i].width;
    // In a bar too narrow for both groups the right one follows the left one
    // (and is cut at the edge) rather than lying over it.
    int x = 0;
    // Client 300, left group 100, right group 80: the right one starts at 220. At client 150 it
    // would start at 70, inside the left group, so it starts at 100.
    int rx = clientWidth - rightTotal > leftTotal ? clientWidth - rightTotal : leftTotal;
    for (int i = 0; i < items.GetSize(); ++i) {
        CMetroBarItem& item = items[i];
        int& pos = item.kind == METRO_KIND_RIGHT ? rx : x;
        item.rect = RECT{pos, 0, pos + item.width, height};
        pos += item.width;
    }
    return x;
}

int MetroBarHeight(const CMetroBarMetrics& m, int tmHeight)
{
    int t = 4 * tmHeight / 3;
    int h = m.iconHeight > t ? m.iconHeight : t;
    return h + 2 * (m.vSpacing + m.vMargin);
}
