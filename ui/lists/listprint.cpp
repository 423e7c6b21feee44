#include "ui/lists/listprint.h"

int g_nListPrintFontSize = 6;
void (*g_pfnListPrintStep)() = nullptr;

int MeasureListPrintWidth(const char* face, int size, BOOL bold, const CString& text)
{
    // Every cell of a long list at several sizes: the character widths are
    // measured once per face, size and weight.
    static CTextWidthCache cache;
    return cache.GetWidthMM10(face, size, bold, text);
}

int GetListPrintMinFontSize()
{
    return g_nListPrintFontSize > 0 ? g_nListPrintFontSize : 1;
}

namespace {

void MeasureWidths(const CListModel& model, const CListPrintOptions& options, const char* face,
                   CListPrintLayout& l)
{
    const int s = l.m_nFontSize;
    l.m_nPadding = MeasureListPrintWidth(face, s, FALSE, "0");
    const int columns = model.GetColumnCount();
    l.m_widths.assign(static_cast<size_t>(columns), 0);
    for (int i = 0; i < columns; ++i) {
        // Each text in the face it is printed in: the titles bold, a cell
        // bold only when tagged so; an indented cell needs its indent too.
        int width = MeasureListPrintWidth(face, s, TRUE, model.GetColumn(i).m_strTitle);
        for (int j = 0; j < model.GetItemCount(); ++j) {
            ListPrintStep(j);
            const CString& raw = model.GetCellRef(j, i);
            if (!model.m_bMarkup) {
                width = std::max(width, MeasureListPrintWidth(face, s, FALSE, raw));
                continue;
            }
            if (HasListTag(raw, "<group>"))
                continue;
            if (HasListTag(raw, "<line>") || HasListTag(raw, "<subgroup>")) {
                width = std::max(width, MeasureListPrintWidth(face, s, FALSE, GetListDisplayText(raw)));
                continue;
            }
            if (HasListTag(raw, "<proz>")) {
                width = std::max(width, MeasureListPrintWidth(face, s, TRUE, "XXXXXXXXXX"));
                continue;
            }
            const CListCellMarkup cell = ParsePrintCellMarkup(raw);
            const int indent = cell.m_bIndent ? 3 * l.m_nPadding : 0;
            width = std::max(width, MeasureListPrintWidth(face, s, cell.m_bBold, cell.m_strText) + indent);
        }
        if (options.m_pSumLine)
            width = std::max(width, MeasureListPrintWidth(face, s, FALSE, options.m_pSumLine->GetText(i)));
        l.m_widths[static_cast<size_t>(i)] = width + 2 * l.m_nPadding;
    }
}

long long SumOf(const std::vector<int>& widths)
{
    long long sum = 0;
    for (int w : widths)
        sum += w;
    return sum;
}

}  // namespace

void ComputeListPrintWidths(const CListModel& model, const CListPrintOptions& options, const char* face,
                            CListPrintLayout& l)
{
    l.m_rcContent = l.m_rcPage;
    if (options.m_nMarginLeft || options.m_nMarginTop || options.m_nMarginRight || options.m_nMarginBottom) {
        l.m_rcContent.left += options.m_nMarginLeft * 10;
        l.m_rcContent.top += options.m_nMarginTop * 10;
        l.m_rcContent.right -= options.m_nMarginRight * 10;
        l.m_rcContent.bottom -= options.m_nMarginBottom * 10;
    }
    const int minimum = GetListPrintMinFontSize();
    l.m_nFontSize = std::max(12, minimum);
    const int contentWidth = l.m_rcContent.right - l.m_rcContent.left;
    MeasureWidths(model, options, face, l);
    while (SumOf(l.m_widths) > contentWidth - l.m_nPadding && l.m_nFontSize > minimum) {
        --l.m_nFontSize;
        MeasureWidths(model, options, face, l);
    }
    const long long sum = SumOf(l.m_widths);
    if (sum > contentWidth - l.m_nPadding && sum > 0) {
        const double factor = static_cast<double>(contentWidth - l.m_nPadding) / static_cast<double>(sum);
        for (int& w : l.m_widths)
            w = std::max(0, static_cast<int>(w * factor));
    }
}

int CountListPrintPages(const std::vector<char>& isRule, const RECT& content, int titleHeight, int rowHeight)
{
    CListPager pager(content, titleHeight, rowHeight);
    for (char rule : isRule) {
        pager.Place(rowHeight);
        if (!rule)
            pager.Advance(rowHeight);
    }
    return std::max(1, pager.GetPage());
}

// The row height (steps 4-5): the normal height R, or, when the compact
// height C gives fewer pages, the tallest height from C up that still gives
// that many (the rows then fill the pages evenly). The pages are counted the
// way they are drawn.
void ComputeListPrintHeights(const CListModel& model, const CListPrintOptions& options, int lineHeight,
                             int titleHeight, CListPrintLayout& l)
{
    const int U = lineHeight;
    const int L = U / 8;
    const int R = 3 * U / 2;
    const int C = 5 * U / 4;
    const int T = titleHeight;
    l.m_nLineHeight = U;
    l.m_nRuleHeight = L;
    l.m_nTitleHeight = T;

    std::vector<char> isRule;
    isRule.reserve(static_cast<size_t>(model.GetItemCount()) + 3);
    for (int j = 0; j < model.GetItemCount(); ++j)
        isRule.push_back(model.m_bMarkup && GetListRowKind(model.GetCellRef(j, 0)) == kListRowLine ? 1 : 0);
    if (options.m_pSumLine) {
        isRule.push_back(0);  // the empty row, the rule and the sum row
        isRule.push_back(1);
        isRule.push_back(0);
    }
    const RECT& content = l.m_rcContent;
    const int pagesNormal = CountListPrintPages(isRule, content, T, R);
    l.m_nRowHeight = R;
    l.m_nPageCount = pagesNormal;
    if (C >= R || C <= 0)
        return;
    const int pagesCompact = CountListPrintPages(isRule, content, T, C);
    if (pagesCompact >= pagesNormal)
        return;
    // Pages grow with the row height: the tallest height in [C, R) that
    // keeps the compact count.
    int low = C, high = R - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (CountListPrintPages(isRule, content, T, mid) <= pagesCompact)
            low = mid;
        else
            high = mid - 1;
    }
    l.m_nRowHeight = low;
    l.m_nPageCount = CountListPrintPages(isRule, content, T, low);
}
