/*
 * Lays out report lines on A4 and adds them to the print document in tenths of a millimetre. The
 * character sizes are measured first, LayoutReportView turns them into columns and row heights,
 * and one pass over the lines then adds a rule or a text for each cell that is not empty, with
 * page breaks between rows. The document's text and line colours serve as working state and are
 * put back at the end.
 */
#include "print/reportviewprint.h"

#include <vector>

#include "print/printdoc.h"

namespace {

// DrawText flags, spelled out for the native build.
const UINT kAlignRight = 0x2;
const UINT kVCentre = 0x4;
const UINT kSingleLine = 0x20;
const UINT kNoPrefix = 0x800;
const COLORREF kPrintRuleColor = RGB(70, 70, 70);

}  // namespace

int PrintReportView(const CReportViewContent& content, CPrintDocument& doc, BOOL landscape, int left, int top, int right,
                    int bottom)
{
    doc.m_rcPage = landscape ? RECT{0, 0, 2970, 2100} : RECT{0, 0, 2100, 2970};
    // Margins of 10 mm in portrait leave 100 to 2000 across and 100 to 2870 down.
    const RECT area = {doc.m_rcPage.left + left * 10, doc.m_rcPage.top + top * 10, doc.m_rcPage.right - right * 10,
                       doc.m_rcPage.bottom - bottom * 10};
    if (!content.lines)
        return 1;
    // The font size comes in tenths of a point: 100 gives 10 for plain text, 12 for headings and 8
    // for small text.
    const int points = content.fontSize / 10;
    SIZE plain = {}, heading = {};
    doc.GetAverageCharSize(&plain, points);
    doc.GetAverageCharSize(&heading, points + 2);
    CReportViewMetrics metrics;
    metrics.print = true;
    metrics.charWidth = plain.cx;
    // With a heading height of 42 the gap is 14, so a heading row takes 7 + 42 + 14 = 63: less
    // space above the text than below.
    const int gap = heading.cy / 3;
    metrics.plainHeight = plain.cy + gap;
    metrics.headingHeight = gap / 2 + heading.cy + gap;
    CReportViewLayout layout;
    LayoutReportView(*content.lines, content.alignments, metrics, area.right - area.left, content.stretchColumn,
                     content.fillShare, layout);
    const COLORREF oldText = doc.m_clrText, oldLine = doc.m_clrLine;
    std::vector<CString> cells;
    CReportViewCell cell;
    int y = area.top;
    for (int n = 0; n < content.lines->GetSize(); ++n) {
        const int height = layout.rowHeights[static_cast<size_t>(n)];
        // The second condition stops a row taller than the page from leaving an empty page before
        // it; such a row runs past the bottom instead.
        if (y + height > area.bottom && y > area.top) {
            doc.NewItem()->m_nKind = kItemPageBreak;
            y = area.top;
        }
        SplitReportViewLine((*content.lines)[n], cells);
        for (size_t i = 0; i < cells.size(); ++i) {
            ParseReportViewCell(cells[i], cell);
            int x1 = 0, x2 = 0;
            ReportViewCellSpan(layout, cells, i, content.alignments, x1, x2);
            // The layout counts from 0 at the left margin, so the span is shifted onto the page.
            x1 += area.left;
            x2 += area.left;
            if (cell.rule != kReportViewNoRule) {
                doc.m_clrLine = kPrintRuleColor;
                const int middle = y + height / 2;
                doc.AddLine(x1 + metrics.charWidth / 2, middle, x2 - metrics.charWidth / 2, middle);
                continue;
            }
            if (cell.text.IsEmpty())
                continue;
            const RECT rect = {x1, y, x2, y + height};
            const UINT align = ReportViewRightAligned(content.alignments, i) ? kAlignRight : 0;
            doc.m_clrText = cell.hasColor ? cell.color : content.textColor;
            const int size = cell.heading ? points + 2 : (cell.small ? points - 2 : points);
            doc.AddText(cell.text, &rect, align | kVCentre | kSingleLine | kNoPrefix, size, cell.bold);
        }
        y += height;
    }
    doc.m_clrText = oldText;
    doc.m_clrLine = oldLine;
    return 1;
}
