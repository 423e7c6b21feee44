#include "ui/lists/listprint.h"

int g_nListPrintFontSize = 6;

int MeasureListPrintWidth(const char* face, int size, BOOL bold, const CString& text)
{
    SIZE extent{ 0, 0 };
    GetTextSizeMM10(&extent, face, size, bold, text);
    return extent.cx;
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
        int width = MeasureListPrintWidth(face, s, TRUE, model.GetColumn(i).m_strTitle);
        for (int j = 0; j < model.GetItemCount(); ++j) {
            const CString& raw = model.GetCellRef(j, i);
            if (!model.m_bMarkup) {
                width = std::max(width, MeasureListPrintWidth(face, s, TRUE, raw));
                continue;
            }
            if (HasListTag(raw, "<group>"))
                continue;
            CString shown = HasListTag(raw, "<proz>") ? CString("XXXXXXXXXX") : GetListDisplayText(raw);
            width = std::max(width, MeasureListPrintWidth(face, s, TRUE, shown));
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

    const int height = l.m_rcContent.bottom - l.m_rcContent.top;
    const long long bodyNormal = static_cast<long long>(height) - T - 3 * R - L;
    const long long bodyCompact = static_cast<long long>(height) - 2 * T - 3 * R - 3 * C - L;
    long long totalNormal = 0;
    long long totalCompact = 0;
    long long rows = 0;
    for (int j = 0; j < model.GetItemCount(); ++j) {
        if (model.m_bMarkup && GetListRowKind(model.GetCellRef(j, 0)) == kListRowLine) {
            totalNormal += L;
            totalCompact += L;
        } else {
            totalNormal += R;
            totalCompact += C;
            ++rows;
        }
    }
    if (options.m_pSumLine) {
        totalNormal += L + 2 * R;
        totalCompact += L + 2 * C;
        rows += 2;
    }
    const long long pagesNormal = bodyNormal > 0 ? totalNormal / bodyNormal + 1 : 1;
    const long long pagesCompact = bodyCompact > 0 ? totalCompact / bodyCompact + 1 : 1;
    l.m_nRowHeight = R;
    l.m_nPageCount = static_cast<int>(pagesNormal);
    if (pagesCompact < pagesNormal) {
        long long rowHeight = C;
        if (rows > 0)
            rowHeight = std::min<long long>(C + (pagesCompact * bodyCompact - totalCompact) / (rows + 3), 3 * U / 2);
        l.m_nRowHeight = static_cast<int>(rowHeight);
        l.m_nPageCount = static_cast<int>(pagesCompact);
    }
}
