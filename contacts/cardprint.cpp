/*
 * Turns a gallery's cards into a flat, ordered list of drawing items, in running columns or in
 * sections by initial letter. PrintGallery and PrintIndex both begin with MakeGrid, which empties
 * the printout and fixes line height, columns and rows for the whole run. They then walk the cards
 * in gallery order with a column and row cursor, at which PrintCard places one card. Page break
 * items separate the pages, so the items have to stay in the order they were added.
 */
#include "contacts/cardprint.h"

#include <algorithm>

#include "base/language.h"

namespace {

const COLORREF kHeaderLine = 0xC0C0C0;
const COLORREF kHeading = 0xA05028;
const COLORREF kTabGrey = 0xC0C0C0;
const int kTabIndent = 40;
const int kTabGap = 130;
const int kTabPen = 15;

RECT MakeRect(int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    return r;
}

void AddText(CCardPrintout& out, const RECT& rect, const CString& text, int points, int bold, COLORREF colour,
             UINT format)
{
    CCardPrintItem item;
    item.kind = CARD_PRINT_TEXT;
    item.rect = rect;
    item.text = text;
    item.points = points;
    item.bold = bold;
    item.colour = colour;
    item.format = format;
    out.items.push_back(item);
}

void AddShape(CCardPrintout& out, int kind, const RECT& rect, COLORREF colour, int penWidth)
{
    CCardPrintItem item;
    item.kind = kind;
    item.rect = rect;
    item.colour = colour;
    item.penWidth = penWidth;
    out.items.push_back(item);
}

// What both printouts share: page, area and line grid.
struct PrintGrid {
    int width = 0;
    int height = 0;
    RECT area = {0, 0, 0, 0};
    int line = CARD_PRINT_MIN_LINE;
    int columns = 1;
    int columnWidth = 0;
    int contentTop = 0;
    int rows = 0;
    CString title;
};

// Example, upright with 10 mm margins, no reserve and a line of 40: the area is 100..2000 by
// 100..2870, three columns are 633 wide, the cards start at 180 and 67 rows fit.
PrintGrid MakeGrid(const CCardGallery& gallery, const CCardPrintSettings& settings, const CCardPrintMeasure& measure,
                   int reserveRight, CCardPrintout& out)
{
    PrintGrid grid;
    grid.width = settings.orientation == 1 ? 2970 : 2100;
    grid.height = settings.orientation == 1 ? 2100 : 2970;
    out.pageLayout = MakeRect(0, 0, grid.width, grid.height);
    out.items.clear();
    out.pages = 0;
    grid.title = settings.title.IsEmpty() ? GetTranslatedString(IDS_PRINT_DEFAULT_TITLE) : settings.title;
    // The minimum also covers an unset lineHeight function and keeps the divisor of the row count
    // above zero.
    grid.line = std::max((int)CARD_PRINT_MIN_LINE, measure.lineHeight ? measure.lineHeight(10) : 0);
    grid.area = ComputeCardPrintArea(grid.width, grid.height, settings.margins, grid.line, reserveRight);
    const int areaWidth = grid.area.right - grid.area.left;
    // A setting below 1 means the gallery's visible columns. The area caps the number, for example
    // 1900 / 200 = 9, and the outer maximum keeps at least one, so the division below is defined.
    int columns = settings.columns < 1 ? gallery.m_nVisibleColumns : settings.columns;
    columns = std::max(1, std::min(columns, areaWidth / CARD_PRINT_MIN_COLUMN));
    grid.columns = columns;
    grid.columnWidth = areaWidth / columns;
    grid.contentTop = grid.area.top + 2 * grid.line;
    grid.rows = (grid.area.bottom - grid.contentTop) / grid.line;
    return grid;
}

void PrintPageHeader(CCardPrintout& out, const PrintGrid& grid, int page)
{
    const int h = grid.line;
    const RECT& a = grid.area;
    // Title and page number share this rectangle, the number aligned right. With a line of 40 and
    // cards starting at 180 it spans 100 to 140, and the rule lies at 144, in the free line above
    // the cards.
    const RECT titleRect = MakeRect(a.left, grid.contentTop - 2 * h, a.right, grid.contentTop - h);
    AddText(out, titleRect, grid.title, 10, 1, 0, CARD_DT_SINGLELINE | CARD_DT_BOTTOM);
    CString number;
    FormatTranslatedString(number, IDS_PRINT_PAGE, page);
    AddText(out, titleRect, number, 8, 0, 0, CARD_DT_SINGLELINE | CARD_DT_BOTTOM | CARD_DT_RIGHT);
    const int y = grid.contentTop - h + h / 10;
    AddShape(out, CARD_PRINT_LINE, MakeRect(a.left, y, a.right, y), kHeaderLine, 0);
    for (int k = 1; k < grid.columns; ++k) {
        const int x = a.left + k * grid.columnWidth;
        AddShape(out, CARD_PRINT_LINE, MakeRect(x, grid.contentTop, x, a.bottom), kHeaderLine, 0);
    }
}

// The heading sits half a line below the top of the given row, and line i follows i lines further
// down. A text line that would pass the bottom is left out whole, not cut through.
void PrintCard(CCardPrintout& out, const CAdressCard& card, const PrintGrid& grid, int column, int row,
               const CCardPrintSettings& settings, const CCardPrintMeasure& measure)
{
    if (card.m_Lines.GetSize() == 0 || card.m_nColumn < 0)
        return;
    const int h = grid.line;
    const int m = CARD_PRINT_INNER_MARGIN;
    int left = grid.area.left + column * grid.columnWidth;
    int right = left + grid.columnWidth;
    const int top = grid.contentTop + row * h;
    // Nothing of a card passes the bottom of its column.
    const int clip = grid.area.bottom;
    // Only edges that meet another column get the inner margin; the outer ones stay flush with the
    // print area.
    if (column > 0)
        left += m;
    if (column < grid.columns - 1)
        right -= m;
    // NOPREFIX prints an ampersand in a contact's text as such; without it the next character
    // would be underlined instead.
    const UINT format = CARD_DT_SINGLELINE | CARD_DT_VCENTER | CARD_DT_NOPREFIX;
    const RECT headingRect = MakeRect(left, top + h / 2, right, top + h + h / 2);
    if (headingRect.bottom > clip)
        return;
    AddText(out, headingRect, StripCardLineTags(card.m_Lines[0]), 11, 1, kHeading, format);

    int imageBottom = top;
    int textRight = right;
    CString path;
    int iw = 0;
    int ih = 0;
    if (settings.showPhotos && !card.m_strPhoto.IsEmpty() && measure.image &&
        measure.image(card.m_strPhoto, path, iw, ih) && iw > 0 && ih > 0) {
        const int boxLeft = right - (right - left) / 4;
        const int y0 = top + h / 2 + h + m / 8;
        const int boxHeight = std::min(4 * h - m / 2, clip - y0);
        const int boxWidth = right - boxLeft;
        if (boxHeight > 0 && boxWidth > 0) {
            // The smaller ratio fits the photo into the box with its proportions kept: 320 by 480
            // in a box of 160 by 120 gives min(0.5, 0.25) = 0.25, so 80 by 120. The minimum of 1
            // stops a very flat or narrow photo from shrinking to nothing.
            const double scale = std::min((double)boxWidth / iw, (double)boxHeight / ih);
            const int w = std::max(1, (int)(iw * scale));
            const int hh = std::max(1, (int)(ih * scale));
            const int x = boxLeft + (boxWidth - w) / 2;
            CCardPrintItem image;
            image.kind = CARD_PRINT_IMAGE;
            image.rect = MakeRect(x, y0, x + w, y0 + hh);
            image.text = path;
            out.items.push_back(image);
            imageBottom = y0 + hh;
            textRight = right - w - m / 2;
        }
    }
    for (int i = 1; i < card.m_Lines.GetSize(); ++i) {
        const int y = top + h / 2 + i * h;
        if (y + h > clip)
            break;
        // Without a photo imageBottom is still the card's top, so each line gets the full width.
        const int lineRight = y < imageBottom ? textRight : right;
        const CString text = StripCardLineTags(card.m_Lines[i]);
        const int tab = text.Find('\t');
        if (tab < 0) {
            AddText(out, MakeRect(left, y, lineRight, y + h), text, 9, 0, 0, format);
            continue;
        }
        AddText(out, MakeRect(left, y, lineRight, y + h), text.Left(tab), 9, 0, 0, format);
        AddText(out, MakeRect(left + kTabGap + h / 2, y, lineRight, y + h), text.Mid(tab + 1), 9, 0, 0, format);
    }
}

void PrintTabs(CCardPrintout& out, const PrintGrid& grid, int current)
{
    // Whole tenths per tab, the remainder staying free below the last: a height of 2770 with a
    // line of 40 gives 2730 / 27 = 101 and leaves 3.
    const int tabHeight = (grid.area.bottom - grid.area.top - grid.line) / 27;
    const int x0 = grid.area.right + kTabIndent;
    const int x1 = grid.area.right + CARD_PRINT_TAB_STRIP;
    const UINT format = CARD_DT_CENTER | CARD_DT_VCENTER | CARD_DT_SINGLELINE;
    for (int k = 0; k < 27; ++k) {
        const int y = grid.area.top + grid.line + k * tabHeight;
        const RECT rect = MakeRect(x0, y, x1, y + tabHeight);
        CString text = k == 0 ? CString("123") : CString();
        if (k > 0)
            text.Format("%c", 'A' + k - 1);
        if (k == current) {
            AddShape(out, CARD_PRINT_FRAME, rect, kHeading, kTabPen);
            AddText(out, rect, text, 14, 1, 0, format);
        } else {
            AddText(out, rect, text, 14, 0, kTabGrey, format);
        }
    }
}

}  // namespace

RECT ComputeCardPrintArea(int pageWidth, int pageHeight, const int margins[4], int lineHeight, int reserveRight)
{
    int m[4];
    for (int i = 0; i < 4; ++i)
        m[i] = std::max(0, std::min(margins[i], 1000)) * 10;
    RECT area = MakeRect(0, 0, pageWidth, pageHeight);
    if (m[0] || m[1] || m[2] || m[3])
        area = MakeRect(m[0], m[1], pageWidth - m[2], pageHeight - m[3]);
    // Margins that leave too little are overruled by a centred minimum. Upright with 100 mm left
    // and right and no reserve, 1000..1100 is too narrow and becomes 950..1150. The reserve is
    // counted in here because it is taken off again at the end.
    const int minWidth = std::min(pageWidth, CARD_PRINT_MIN_COLUMN + reserveRight);
    if (area.right - area.left < minWidth) {
        area.left = (pageWidth - minWidth) / 2;
        area.right = area.left + minWidth;
    }
    const int minHeight = std::min(pageHeight, (2 + CARD_PRINT_MIN_ROWS) * std::max(1, lineHeight));
    if (area.bottom - area.top < minHeight) {
        area.top = (pageHeight - minHeight) / 2;
        area.bottom = area.top + minHeight;
    }
    area.right -= reserveRight;
    return area;
}

CString StripCardLineTags(const CString& line)
{
    CString text = line;
    // The opening tag matches in any case. Without a closing tag the whole line becomes empty;
    // otherwise the text resumes 7 characters on, just past that tag.
    if (text.GetLength() >= 6 && text.Left(6).CompareNoCase("<icon>") == 0) {
        const int end = text.Find("</icon>");
        text = end < 0 ? CString() : text.Mid(end + 7);
    }
    text.Replace("<green>", "");
    text.Replace("<red>", "");
    return text;
}

void PrintGallery(const CCardGallery& gallery, const CCardPrintSettings& settings, const CCardPrintMeasure& measure,
                  CCardPrintout& out)
{
    const PrintGrid grid = MakeGrid(gallery, settings, measure, 0, out);
    int page = 1;
    PrintPageHeader(out, grid, page);
    int column = 0;
    int row = 0;
    for (const auto& card : gallery.m_Cards) {
        // With 67 rows, a card of height 5 still fits at row 61 but moves on from row 62. The test
        // for row above 0 lets a card taller than a column start at the top of one instead of
        // leaving an empty column before it.
        if (row > 0 && row + card->m_nHeight >= grid.rows) {
            ++column;
            row = 0;
        }
        if (column >= grid.columns) {
            AddShape(out, CARD_PRINT_PAGE_BREAK, MakeRect(0, 0, 0, 0), 0, 0);
            PrintPageHeader(out, grid, ++page);
            column = 0;
        }
        PrintCard(out, *card, grid, column, row, settings, measure);
        row += card->m_nHeight + 1;
    }
    out.pages = page;
}

void PrintIndex(const CCardGallery& gallery, const CCardPrintSettings& settings, const CCardPrintMeasure& measure,
                CCardPrintout& out)
{
    const PrintGrid grid = MakeGrid(gallery, settings, measure, CARD_PRINT_TAB_STRIP, out);
    int page = 0;
    int tab = 0;
    int column = 0;
    int row = 0;
    // Captures tab by reference, so the section must be chosen before the call.
    auto newPage = [&]() {
        if (page > 0)
            AddShape(out, CARD_PRINT_PAGE_BREAK, MakeRect(0, 0, 0, 0), 0, 0);
        PrintPageHeader(out, grid, ++page);
        PrintTabs(out, grid, tab);
        column = 0;
        row = 0;
    };
    for (const auto& card : gallery.m_Cards) {
        bool section = false;
        if (!card->m_strSortKey.IsEmpty()) {
            CString initial = card->m_strSortKey.Left(1);
            initial.MakeUpper();
            // The search starts behind the current tab, so sections only move forward: after B,
            // another B, an A or a digit stays on the B tab, and letters without cards are passed
            // over.
            for (int k = tab + 1; k < 27; ++k) {
                if (initial.GetLength() == 1 && initial[0] == 'A' + k - 1) {
                    tab = k;
                    section = true;
                    break;
                }
            }
        }
        if (page == 0 || section) {
            newPage();
        } else if (row > 0 && row + card->m_nHeight >= grid.rows) {
            ++column;
            row = 0;
            if (column >= grid.columns)
                newPage();
        }
        PrintCard(out, *card, grid, column, row, settings, measure);
        row += card->m_nHeight + 1;
    }
    // An empty gallery still gets one page with header and tabs.
    if (page == 0)
        newPage();
    out.pages = page;
}
