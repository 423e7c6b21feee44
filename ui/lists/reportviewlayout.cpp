/*
 * Turns tagged lines into row heights, column widths and cell edges, and works out scrolling and
 * key moves, all from plain numbers. LayoutReportView splits and parses each cell to find the
 * widths and calls FitReportViewColumns when the table is too wide. ReportViewCellSpan later reads
 * that layout while a line is drawn, so its cells must come from the same lines. Nothing is
 * remembered between calls: the caller keeps the layout, the selection and the first visible line.
 */
#include "ui/lists/reportviewlayout.h"

#include <algorithm>

#include "base/unistdiofile.h"

namespace {

// DrawText's right alignment, spelled out for the native build.
const UINT kAlignRight = 0x2;

struct CTagColor {
    const char* tag;
    COLORREF color;
};
// The order decides between several colours, as the parser stops at the first match: "<gray><red>"
// comes out red.
const CTagColor kColorTags[] = {
    {"<red>", RGB(192, 0, 0)},
    {"<blue>", RGB(0, 51, 153)},
    {"<green>", RGB(0, 130, 20)},
    {"<gray>", RGB(70, 70, 70)},
};
// Each tag the parser looks for must also stand here, or it would be drawn as text and widen its
// column.
const char* const kTags[] = {"<h1>", "<small>", "<b>", "<red>", "<blue>", "<green>", "<gray>",
                             "<2>", "<line>", "<dotted>", "<fill>"};

// A column past the end gives the full table width.
int ColumnLeft(const CReportViewLayout& layout, size_t column)
{
    int x = 0;
    for (size_t i = 0; i < column && i < layout.columnWidths.size(); ++i)
        x += layout.columnWidths[i];
    return x;
}

// Moves as much of excess as the floor allows: width 100, floor 70 and excess 50 give 30, leaving
// width 70 and excess 20. A column already below its floor is left alone, not widened.
int TakeFrom(int& width, int floor, int& excess)
{
    const int room = width - floor;
    const int give = room > 0 ? std::min(excess, room) : 0;
    width -= give;
    excess -= give;
    return give;
}

}  // namespace

bool ReportViewRightAligned(const std::vector<UINT>& alignments, size_t column)
{
    return column < alignments.size() && (alignments[column] & kAlignRight) != 0;
}

void ParseReportViewCell(const CString& raw, CReportViewCell& cell)
{
    // Callers reuse one cell for many texts, so flags of the previous one must be cleared.
    cell = CReportViewCell();
    cell.heading = raw.Find("<h1>") >= 0;
    cell.small = !cell.heading && raw.Find("<small>") >= 0;
    cell.bold = raw.Find("<b>") >= 0;
    for (const CTagColor& tag : kColorTags) {
        if (raw.Find(tag.tag) >= 0) {
            cell.hasColor = true;
            cell.color = tag.color;
            break;
        }
    }
    cell.span = raw.Find("<2>") >= 0;
    if (raw.Find("<line>") >= 0)
        cell.rule = kReportViewSolid;
    else if (raw.Find("<dotted>") >= 0)
        cell.rule = kReportViewDotted;
    cell.fill = raw.Find("<fill>") >= 0;
    cell.text = raw;
    for (const char* tag : kTags)
        cell.text.Replace(tag, "");
}

// Gives at least one cell, even for an empty line. Empty cells are kept, since their position is
// the column: "a", two tabs and "b" make three cells.
void SplitReportViewLine(const CString& line, std::vector<CString>& cells)
{
    cells.clear();
    int start = 0;
    for (;;) {
        const int tab = line.Find('\t', start);
        if (tab < 0) {
            cells.push_back(line.Mid(start));
            return;
        }
        cells.push_back(line.Mid(start, tab - start));
        start = tab + 1;
    }
}

int FitReportViewColumns(std::vector<int>& widths, const std::vector<int>& chars, int excess, int charWidth,
                         int stretchColumn)
{
    const size_t count = std::min(widths.size(), chars.size());
    // The passes go from the least harmful cut to the hardest: columns of up to 3 characters down
    // to one, then each column to its text plus one, then the stretch column to 10 characters,
    // then all columns to 10. With a character width of 8, a column of 12 characters and width 144
    // gives up 40 in the second pass.
    for (int pass = 0; pass < 4 && excess > 0; ++pass) {
        for (size_t i = 0; i < count && excess > 0; ++i) {
            int floor;
            if (pass == 0) {
                if (chars[i] > 3)
                    continue;
                floor = charWidth;
            } else if (pass == 1) {
                floor = (chars[i] + 1) * charWidth;
            } else if (pass == 2) {
                if (static_cast<int>(i) != stretchColumn)
                    continue;
                floor = 10 * charWidth;
            } else {
                floor = 10 * charWidth;
            }
            TakeFrom(widths[i], floor, excess);
        }
    }
    return excess;
}

void LayoutReportView(const CStringArray& lines, const std::vector<UINT>& alignments, const CReportViewMetrics& metrics,
                      int width, int stretchColumn, int fillShare, CReportViewLayout& layout)
{
    layout = CReportViewLayout();
    if (width < 0)
        width = 0;
    std::vector<CString> raw;
    CReportViewCell cell;
    size_t columns = 0;
    int single = 0;
    std::vector<int>& chars = layout.columnChars;
    for (int n = 0; n < lines.GetSize(); ++n) {
        SplitReportViewLine(lines[n], raw);
        bool heading = false;
        columns = std::max(columns, raw.size());
        if (chars.size() < raw.size())
            chars.resize(raw.size(), 0);
        for (size_t i = 0; i < raw.size(); ++i) {
            ParseReportViewCell(raw[i], cell);
            // Rules and fills carry no text to measure and do not make the row a heading row.
            if (cell.rule != kReportViewNoRule || cell.fill)
                continue;
            heading = heading || cell.heading;
            // A line with a single cell runs over the whole table when drawn, so its length counts
            // only if the table has just one column. Otherwise a long title would blow up the
            // first column.
            if (raw.size() == 1)
                single = std::max(single, std::max(10, cell.text.GetLength()));
            else if (i + 1 >= raw.size() || !raw[i + 1].IsEmpty())
                chars[i] = std::max(chars[i], cell.text.GetLength());
        }
        layout.rowHeights.push_back(heading ? metrics.headingHeight : metrics.plainHeight);
        layout.contentHeight += layout.rowHeights.back();
    }
    if (columns == 1)
        chars[0] = single;
    const int extra = metrics.print ? 2 : 6;
    int total = 0;
    for (size_t i = 0; i < columns; ++i) {
        if (ReportViewRightAligned(alignments, i))
            chars[i] += 2;
        // On screen, a right-aligned column of 10 characters at 7 pixels each gets 7 * (10 + 2 +
        // 6) = 126.
        layout.columnWidths.push_back(metrics.charWidth * (chars[i] + extra));
        total += layout.columnWidths.back();
    }
    if (total > width) {
        // What the passes cannot take stays, so the table may still be wider than width.
        FitReportViewColumns(layout.columnWidths, chars, total - width, metrics.charWidth, stretchColumn);
        return;
    }
    // With width 800 and a share of 75 the table should fill 600; if it takes 450, the stretch
    // column gains 150. The product is formed in 64 bits so that it cannot overflow.
    const int filled = static_cast<int>(static_cast<long long>(width) * fillShare / 100);
    if (!metrics.print && stretchColumn >= 0 && static_cast<size_t>(stretchColumn) < columns && total < filled)
        layout.columnWidths[static_cast<size_t>(stretchColumn)] += filled - total;
}

void ReportViewCellSpan(const CReportViewLayout& layout, const std::vector<CString>& cells, size_t index,
                        const std::vector<UINT>& alignments, int& left, int& right)
{
    const size_t columns = layout.columnWidths.size();
    left = ColumnLeft(layout, index);
    right = index < columns ? left + layout.columnWidths[index] : left;
    CReportViewCell cell;
    ParseReportViewCell(cells[index], cell);
    size_t next = index + 1;
    if (cell.span && next < columns) {
        right += layout.columnWidths[next];
        ++next;
    }
    // A right-aligned cell grows only to the left, over one empty neighbour, and never over the
    // cells after it.
    if (ReportViewRightAligned(alignments, index)) {
        if (index > 0 && cells[index - 1].IsEmpty())
            left = ColumnLeft(layout, index - 1);
        return;
    }
    // A left-aligned text runs on over the empty cells after it, and the
    // last cell of a line over the rest of the table.
    while (next < columns && (next >= cells.size() || cells[next].IsEmpty()))
        right += layout.columnWidths[next++];
}

int ReportViewScrollMax(int lineHeight, int lineCount, int clientTop, int clientBottom)
{
    // Guards the division while no line height has been measured yet.
    if (lineHeight < 1)
        lineHeight = 1;
    // Rounds the overhang up to whole lines: 50 lines of 20 in a client of 390 overhang by 610,
    // and 629 / 20 gives 31. The sum is negative when the content fits easily, and the result is
    // then 0.
    const long long span = static_cast<long long>(lineHeight) * lineCount + lineHeight + clientTop - clientBottom - 1;
    const long long maximum = span / lineHeight;
    return maximum > 0 ? static_cast<int>(std::min<long long>(maximum, 0x7fffffff)) : 0;
}

int ReportViewScrollPosition(int position, int code, int thumb, int maximum)
{
    switch (code) {
    case kReportViewLineUp: position -= 1; break;
    case kReportViewLineDown: position += 1; break;
    case kReportViewPageUp: position -= 3; break;
    case kReportViewPageDown: position += 3; break;
    case kReportViewThumb: position = thumb; break;
    default: return position;
    }
    // The upper limit must come before the lower one: a maximum of 0 gives -1 here, which the
    // return then lifts to 0.
    if (position > maximum - 1)
        position = maximum - 1;
    return position < 0 ? 0 : position;
}

namespace {

bool FullyVisible(const std::vector<int>& rowHeights, int first, int line, int viewHeight)
{
    long long height = 0;
    for (int i = first; i <= line && i < static_cast<int>(rowHeights.size()); ++i)
        height += rowHeights[static_cast<size_t>(i)];
    return height <= viewHeight;
}

}  // namespace

CReportViewKeyMove ReportViewKeyDown(bool down, int selected, const std::vector<int>& selectable, int firstVisible,
                                     int maximum, const std::vector<int>& rowHeights, int viewHeight)
{
    CReportViewKeyMove move = {selected, firstVisible};
    const int count = static_cast<int>(selectable.size());
    if (count == 0 || (down && selected == count - 1) || (!down && selected == 0))
        return move;
    const int step = down ? 1 : -1;
    // Without a selection, Down starts at the first line and Up at the last.
    int line = selected < 0 ? (down ? 0 : count - 1) : selected + step;
    while (line >= 0 && line < count && !selectable[static_cast<size_t>(line)])
        line += step;
    // No selectable row is left that way, so the key scrolls by one line and the rest of the text
    // can still be reached.
    if (line < 0 || line >= count) {
        if (down && move.firstVisible < maximum)
            ++move.firstVisible;
        else if (!down && move.firstVisible > 0)
            --move.firstVisible;
        return move;
    }
    move.selected = line;
    if (line < move.firstVisible)
        move.firstVisible = line;
    while (move.firstVisible < maximum && !FullyVisible(rowHeights, move.firstVisible, line, viewHeight))
        ++move.firstVisible;
    return move;
}

bool LoadReportViewLines(const char* fileName, CStringArray& lines)
{
    lines.RemoveAll();
    CUniStdioFile file;
    if (!fileName || !file.Open(fileName, CFile::modeRead | CFile::typeText))
        return false;
    CString line;
    while (file.ReadString(line)) {
        // A line-end character left in the text would count towards the column width and be drawn.
        line.Remove('\r');
        line.Remove('\n');
        lines.Add(line);
    }
    file.Close();
    return true;
}
