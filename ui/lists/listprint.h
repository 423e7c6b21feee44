#pragma once
// Printout of a report list onto a page display list: a page head on every
// page (title, page number, column titles on a grey band), rows with thin
// grey separators, the row and cell mark-up in a print form of its own (a
// model of plain cells prints every cell as it is), the
// font lowered to fit the columns (down to g_nListPrintFontSize, then the
// widths scaled), and the shorter of two row heights when it saves a page.
// Lengths in tenths of a millimetre, text sizes in points.
//
// The document type is the print layer's CPrintDocument; this layer sits
// below it and reaches it only through this template. Doc must offer
// NewItem(), AddText(), static MeasureText(), and the fields m_rcPage,
// m_bFitTexts, m_strFace, m_clrText, m_clrLine, m_nPenWidth.

#include <algorithm>
#include <vector>

#include "base/language.h"
#include "base/textextent.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "ui/lists/listmarkup.h"
#include "ui/lists/listmodel.h"

// Smallest font size of list printouts, points (the "ListFontsize" setting).
extern int g_nListPrintFontSize;
// Called every few hundred rows while a printout is measured and laid out
// (the application keeps its windows painted); null: nothing.
extern void (*g_pfnListPrintStep)();

inline void ListPrintStep(int row)
{
    if ((row & 511) == 511 && g_pfnListPrintStep)
        g_pfnListPrintStep();
}

struct CListPrintOptions {
    CString m_strTitle;
    BOOL m_bLandscape = FALSE;
    int m_nMarginLeft = 0;  // millimetres
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;
    COLORREF m_crGroupBack = 0;
    COLORREF m_crGroupText = 0;
    COLORREF m_crBlue = 0;                     // of "<blue>"
    const CListSumLine* m_pSumLine = nullptr;  // the linked column window's line
};

// The measured layout before anything is added to the document.
struct CListPrintLayout {
    RECT m_rcPage{};
    RECT m_rcContent{};
    int m_nFontSize = 12;
    int m_nPadding = 0;         // P: the width of "0"
    std::vector<int> m_widths;  // per column
    int m_nLineHeight = 0;      // U
    int m_nRuleHeight = 0;      // L
    int m_nRowHeight = 0;       // R, or the compact height when that saves pages
    int m_nTitleHeight = 0;     // T
    int m_nPageCount = 1;
};

// Width of a text in the face at size points.
int MeasureListPrintWidth(const char* face, int size, BOOL bold, const CString& text);
// The smallest font size in force: g_nListPrintFontSize, at least 1.
int GetListPrintMinFontSize();
// Font size and column widths (steps 2-3), for a measured line height the
// heights and page count (steps 4-5). lineHeightOf gives the line height of
// "0" at a size, titleHeight that of the title at 14 points.
void ComputeListPrintWidths(const CListModel& model, const CListPrintOptions& options, const char* face,
                            CListPrintLayout& layout);
void ComputeListPrintHeights(const CListModel& model, const CListPrintOptions& options, int lineHeight,
                             int titleHeight, CListPrintLayout& layout);

// Where the printed rows break into pages: one rule for counting the pages
// and for drawing them. Every page starts with a head of title + 3 rows; a
// row that needs `need` goes to the next page when it would reach the
// content bottom.
class CListPager {
public:
    CListPager(const RECT& content, int titleHeight, int rowHeight)
        : m_nTop(content.top), m_nBottom(content.bottom), m_nHead(titleHeight + 3 * rowHeight)
    {
    }
    // True when the row starts a page (the first row always does); the
    // position is then below that page's head.
    bool Place(int need)
    {
        if (m_nPage > 0 && m_nY + need < m_nBottom)
            return false;
        ++m_nPage;
        m_nY = m_nTop + m_nHead;
        return true;
    }
    void Advance(int height) { m_nY += height; }
    int GetY() const { return m_nY; }
    int GetPage() const { return m_nPage; }

private:
    int m_nTop;
    int m_nBottom;
    int m_nHead;
    int m_nY = 0;
    int m_nPage = 0;
};

// Pages of the printout at a row height. Every row needs a row height of
// room (a rule row too: its separator lies a row height below it), and
// every row but a rule row (isRule) takes that height.
int CountListPrintPages(const std::vector<char>& isRule, const RECT& content, int titleHeight, int rowHeight);

namespace listprint_detail {

const COLORREF kBandColor = 0xE6E6E6;

inline UINT PrintAlign(int listFormat)
{
    if (listFormat == kListFormatRight)
        return kListDtRight;
    if (listFormat == kListFormatCenter)
        return kListDtCenter;
    return kListDtLeft;
}

template <class Doc>
void AddItem(Doc& doc, int kind, int left, int top, int right, int bottom, COLORREF color)
{
    auto* item = doc.NewItem();
    item->m_nKind = kind;
    item->m_rect = RECT{left, top, right, bottom};
    item->m_color = color;
    item->m_nPenWidth = doc.m_nPenWidth;
}

template <class Doc>
int AddPageHead(Doc& doc, const CListModel& model, const CListPrintOptions& options, const CListPrintLayout& l,
                int page)
{
    const RECT& c = l.m_rcContent;
    const int R = l.m_nRowHeight;
    doc.m_clrText = 0;
    doc.AddText(options.m_strTitle, &c, kListDtNoPrefix, 14, TRUE);
    int y = c.top + l.m_nTitleHeight;
    CString pageText;
    FormatTranslatedString(pageText, 29000, page, l.m_nPageCount);
    RECT pageRect{c.left, c.top, c.right, y - 2};
    doc.AddText(pageText, &pageRect, kListDtRight | kListDtBottom | kListDtSingleLine, l.m_nFontSize, FALSE);
    y += R;
    AddItem(doc, 3, c.left, y, c.right, y + R + 2, kBandColor);
    int x = c.left;
    for (int i = 0; i < model.GetColumnCount(); ++i) {
        const int w = l.m_widths[static_cast<size_t>(i)];
        RECT r{x + l.m_nPadding, y, x + w - l.m_nPadding, y + R};
        doc.AddText(model.GetColumn(i).m_strTitle, &r,
                    PrintAlign(model.GetColumn(i).m_nFormat) | kListDtNoPrefix | kListDtSingleLine | kListDtVCenter,
                    l.m_nFontSize, TRUE);
        x += w;
    }
    return y + 2 * R;
}

inline COLORREF PrintTextColor(int color, COLORREF blue)
{
    switch (color) {
    case kListColorGreen: return 0x008100;
    case kListColorRed: return 0x000078;
    case kListColorGray: return 0x505050;
    case kListColorBlue: return blue;
    default: return 0;
    }
}

template <class Doc>
void AddCell(Doc& doc, const CString& raw, bool markup, int listFormat, const CListPrintOptions& options,
             const CListPrintLayout& l, int x, int y, int width)
{
    const int P = l.m_nPadding;
    CListCellMarkup cell = markup ? ParsePrintCellMarkup(raw) : PlainListCell(raw);
    RECT r{x, y, x + width, y + l.m_nRowHeight};
    if (cell.m_bIndent)
        r.left += 3 * P;
    doc.m_clrText = PrintTextColor(cell.m_nColor, options.m_crBlue);
    RECT box{r.left + P, r.top, r.right - P, r.bottom};
    if (cell.m_bProgress) {
        const int boxWidth = box.right - box.left;
        const int length = GetProgressBarLength(cell.m_nValue, boxWidth);
        const int sixth = (box.bottom - box.top) / 6;
        AddItem(doc, 3, box.left, box.top + sixth, box.left + length, box.bottom - sixth,
                cell.m_nValue < 0 ? 0x5050E0 : 0x64E032);
        return;
    }
    const UINT align = PrintAlign(listFormat);
    if (align == kListDtRight)
        box.left -= P;
    else if (align == kListDtCenter) {
        box.left -= P;
        box.right += P;
    } else
        box.right += P;
    doc.AddText(cell.m_strText, &box, align | kListDtNoPrefix | kListDtSingleLine | kListDtVCenter, l.m_nFontSize,
                cell.m_bBold ? TRUE : FALSE);
    if (cell.m_bStrike && !cell.m_strText.IsEmpty()) {
        const int textWidth = MeasureListPrintWidth(doc.m_strFace, l.m_nFontSize, cell.m_bBold, cell.m_strText);
        const int middle = (box.top + box.bottom) / 2;
        doc.m_clrLine = doc.m_clrText;
        AddItem(doc, 1, box.left, middle, box.left + std::min<int>(box.right - box.left, textWidth), middle,
                doc.m_clrLine);
        doc.m_clrLine = kBandColor;
    }
}

}  // namespace listprint_detail

// Appends the printout; 0 for an empty list (the document untouched), else 1.
template <class Doc>
int PrintList(Doc& doc, const CListModel& model, const CListPrintOptions& options)
{
    using namespace listprint_detail;
    if (model.GetItemCount() == 0)
        return 0;
    CListPrintLayout l;
    l.m_rcPage = options.m_bLandscape ? RECT{0, 0, 2970, 2100} : RECT{0, 0, 2100, 2970};
    doc.m_rcPage = l.m_rcPage;
    doc.m_bFitTexts = TRUE;
    doc.m_strFace = "Arial";
    ComputeListPrintWidths(model, options, doc.m_strFace, l);
    RECT measured{0, 0, 0, 0};
    const int lineHeight = Doc::MeasureText("0", &measured, l.m_nFontSize);
    const int titleHeight = Doc::MeasureText(options.m_strTitle, &measured, 14);
    ComputeListPrintHeights(model, options, lineHeight, titleHeight, l);

    const CListSumLine* sum = options.m_pSumLine;
    const int items = model.GetItemCount();
    const int printed = items + (sum ? 3 : 0);
    const int columns = model.GetColumnCount();
    const RECT& c = l.m_rcContent;
    const int R = l.m_nRowHeight;
    doc.m_clrLine = kBandColor;
    doc.m_nPenWidth = 4;
    CListPager pager(c, l.m_nTitleHeight, R);
    int y = c.top;
    const CString lineRow = "<line>";
    const CString empty;
    for (int row = 0; row < printed; ++row) {
        ListPrintStep(row);
        auto cellAt = [&](int column) -> CString {
            if (row < items)
                return model.GetCellRef(row, column);
            if (row == items)
                return empty;
            if (row == items + 1)
                return column == 0 ? lineRow : empty;
            return sum->GetText(column);
        };
        // The rows of a list of plain cells are plain; the rule above the
        // sum line is the printout's own.
        const bool markup = model.m_bMarkup || row >= items;
        CString rest;
        const ListRowKind kind = markup ? GetListRowKind(cellAt(0), &rest) : kListRowNormal;
        // Every row's separator lies at y + R, a rule row's too: it needs
        // that room on the page (with only L its line could fall below it).
        if (pager.Place(R)) {
            if (pager.GetPage() > 1)
                AddItem(doc, 7, 0, 0, 0, 0, 0);
            y = AddPageHead(doc, model, options, l, pager.GetPage());
        }
        AddItem(doc, 1, c.left, y + R, c.right, y + R, doc.m_clrLine);
        if (kind == kListRowGroup) {
            AddItem(doc, 3, c.left + 1, y + 1, c.right - 1, y + R - 1, options.m_crGroupBack);
            doc.m_clrText = options.m_crGroupText;
            RECT band{c.left + 1 + l.m_nPadding, y + 1, c.right - 1, y + R - 1};
            doc.AddText(rest, &band, kListDtNoPrefix | kListDtSingleLine | kListDtVCenter, l.m_nFontSize, TRUE);
            y += R;
        } else if (kind == kListRowSubgroup) {
            AddItem(doc, 3, c.left + 1, y + 1, c.right - 2, y + R - 1, 0xFFFFFF);
            doc.m_clrText = 0;
            RECT band{c.left + 1 + l.m_nPadding, y + 1, c.right - 2, y + R - 1};
            doc.AddText(rest, &band, kListDtNoPrefix | kListDtSingleLine | kListDtVCenter, l.m_nFontSize, FALSE);
            y += R;
        } else if (kind == kListRowNormal) {
            int x = c.left;
            for (int i = 0; i < columns; ++i) {
                const int w = l.m_widths[static_cast<size_t>(i)];
                AddCell(doc, cellAt(i), markup, model.GetColumn(i).m_nFormat, options, l, x, y, w);
                x += w;
            }
            y += R;
        }
        pager.Advance(y - pager.GetY());
    }
    return 1;
}
