/*
 * Lays out a memo or a contact card as a list of positioned text items and page breaks, then
 * passes the list to the installed printer. The printer also serves as the text metrics, so widths
 * and line heights come from the object that will draw the items. A memo is first wrapped to the
 * width between the margins, while card lines are placed as they are in two columns. Both go
 * through CLineWriter, which keeps the current position and starts new pages.
 */
#include "contacts/contactprint.h"

#include <algorithm>

#include "contacts/contactservices.h"
#include "store/stammdaten.h"

namespace {

// Tenths of a millimetre: 2100 by 2970 is 210 by 297 mm.
const int kPageWidth = 2100;
const int kPageHeight = 2970;
const int kPrintSize = 12;
const UINT kNoPrefix = 0x800;  // DT_NOPREFIX

// Adds the lines as text items, moving down a line each and breaking the
// page when the next line would reach the bottom.
class CLineWriter {
public:
    // A line height of at least 1 keeps the position moving; with 0 the lines would all land on
    // top of each other. The items are held by reference, so the vector must outlive the writer.
    CLineWriter(const RECT& area, int lineHeight, std::vector<ContactPrintItem>& items)
        : m_Area(area), m_Rect(area), m_nLineHeight(std::max(1, lineHeight)), m_Items(items)
    {
    }

    // Does not move down, so several texts with different left edges can share a line. Only the
    // left edge changes; right and bottom stay those of the page area.
    void Text(const CString& text, int left)
    {
        ContactPrintItem item;
        item.rect = m_Rect;
        item.rect.left = left;
        item.text = text;
        item.size = kPrintSize;
        item.format = kNoPrefix;
        m_Items.push_back(item);
    }
    int Left() const { return m_Rect.left; }
    void NextLine()
    {
        m_Rect.top += m_nLineHeight;
        // On a full page with a line height of 50, the 59th line starts at 2900. After it top is
        // 2950, and 3000 passes 2970, so the break is added and top returns to 0.
        if (m_Rect.top + m_nLineHeight >= m_Rect.bottom) {
            ContactPrintItem item;
            item.kind = ContactPrintItem::kPageBreak;
            m_Items.push_back(item);
            m_Rect = m_Area;
        }
    }

private:
    RECT m_Area;
    RECT m_Rect;
    int m_nLineHeight;
    std::vector<ContactPrintItem>& m_Items;
};

// Fills lines greedily, word by word, measuring the joined line each time. With a width of 50 and
// 10 per character, "ab cd ef" becomes "ab cd", which fits exactly, and "ef".
void WrapParagraph(const CString& text, int width, int size, IContactPrintMetrics& metrics, CStringArray& lines)
{
    CString line;
    int start = 0;
    const int length = text.GetLength();
    bool any = false;
    // The <= lets an empty paragraph run once and yield one empty line, which keeps the blank
    // lines of a memo.
    while (start <= length) {
        int end = text.Find(' ', start);
        if (end < 0)
            end = length;
        const CString word = text.Mid(start, end - start);
        const CString joined = line.IsEmpty() ? word : line + " " + word;
        // The first word of a line is taken without measuring, so a word that is too wide cannot
        // cause an endless series of empty lines.
        if (!line.IsEmpty() && metrics.GetTextWidth(joined, size) > width) {
            lines.Add(line);
            line = word;
        } else {
            line = joined;
        }
        any = true;
        start = end + 1;
    }
    if (any)
        lines.Add(line);
}

}  // namespace

BOOL IsContactPrintingAvailable()
{
    return GetContactServices().GetContactPrinter() != nullptr;
}

RECT GetPrintRectangle(const int margins[4])
{
    if (margins[0] == 0 && margins[1] == 0 && margins[2] == 0 && margins[3] == 0)
        return RECT{0, 0, kPageWidth, kPageHeight};
    // Right and bottom margins count from the far edges. Margins of 20, 15, 20 and 15 mm give left
    // 200, top 150, right 1900 and bottom 2820.
    return RECT{margins[0] * 10, margins[1] * 10, kPageWidth - margins[2] * 10, kPageHeight - margins[3] * 10};
}

void WrapPrintText(const CString& text, int width, int size, IContactPrintMetrics& metrics, CStringArray& lines)
{
    lines.RemoveAll();
    CString rest = text;
    // Leaves "\n" as the sole line break, so "\r\n" counts once.
    rest.Remove('\r');
    int start = 0;
    for (;;) {
        const int end = rest.Find('\n', start);
        WrapParagraph(rest.Mid(start, (end < 0 ? rest.GetLength() : end) - start), width, size, metrics, lines);
        // The rest after the last break is wrapped too, so a text ending in "\n" gets an empty
        // line at its end.
        if (end < 0)
            break;
        start = end + 1;
    }
}

void BuildMemoPrintout(const CString& memo, const int margins[4], IContactPrintMetrics& metrics,
                       std::vector<ContactPrintItem>& items)
{
    items.clear();
    const RECT area = GetPrintRectangle(margins);
    CStringArray lines;
    WrapPrintText(memo, area.right - area.left, kPrintSize, metrics, lines);
    CLineWriter writer(area, metrics.GetLineHeight(kPrintSize), items);
    for (int i = 0; i < lines.GetSize(); ++i) {
        writer.Text(lines[i], writer.Left());
        writer.NextLine();
    }
}

void BuildCardPrintout(const CStringArray& lines, const int margins[4], IContactPrintMetrics& metrics,
                       std::vector<ContactPrintItem>& items)
{
    items.clear();
    const RECT area = GetPrintRectangle(margins);
    // The first pass finds the widest label of the whole card, so the values line up on every
    // page. Lines without a tab do not count.
    int widest = 0;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const int tab = lines[i].Find('\t');
        if (tab >= 0)
            widest = std::max(widest, metrics.GetTextWidth(lines[i].Left(tab), kPrintSize));
    }
    // With a left edge of 200, a widest label of 300 and an "A" of 25, the values start at 575.
    const int valueLeft = area.left + widest + 3 * metrics.GetTextWidth("A", kPrintSize);
    CLineWriter writer(area, metrics.GetLineHeight(kPrintSize), items);
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        line.Remove('\n');
        const int tab = line.Find('\t');
        if (tab < 0) {
            writer.Text(line, writer.Left());
        } else {
            writer.Text(line.Left(tab), writer.Left());
            // Only the first tab separates label and value; further tabs stay in the value.
            writer.Text(line.Mid(tab + 1), valueLeft);
        }
        writer.NextLine();
    }
}

BOOL PrintContactMemo(const CString& memo, CWnd* owner)
{
    CContactPrinter* printer = GetContactServices().GetContactPrinter();
    if (!printer)
        return FALSE;
    int margins[4] = {};
    CStammDaten().GetPrintMargins(margins);
    std::vector<ContactPrintItem> items;
    // The printer is passed as the metrics as well, so lines are wrapped by the widths it will
    // draw with.
    BuildMemoPrintout(memo, margins, *printer, items);
    return printer->PrintItems(items, owner);
}

BOOL PrintContactCard(const CStringArray& lines, CWnd* owner)
{
    CContactPrinter* printer = GetContactServices().GetContactPrinter();
    if (!printer)
        return FALSE;
    int margins[4] = {};
    CStammDaten().GetPrintMargins(margins);
    std::vector<ContactPrintItem> items;
    // The same path as for the memo, but the lines go in unwrapped.
    BuildCardPrintout(lines, margins, *printer, items);
    return printer->PrintItems(items, owner);
}
