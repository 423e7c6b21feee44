/*
 * Does the viewer's calculations on plain numbers and keeps no state, so the results depend on the
 * arguments alone. The layout gives the page height and scroll range that the scroll functions
 * take as limits. PdfPagePositionOf and PdfScrollOfPagePosition convert between pixels and a
 * position independent of the page height, which carries the view over to a new layout.
 */
#include "print/pdfviewerlogic.h"

#include <algorithm>

CPdfViewerLayout LayoutPdfViewer(int clientWidth, int clientHeight, int maxPageWidth, int pointWidth, int pointHeight,
                                 int pageCount)
{
    CPdfViewerLayout layout;
    if (pageCount <= 0 || pointWidth <= 0 || pointHeight <= 0 || clientWidth <= 0)
        return layout;
    // A maximum of 0 or less means no limit, and the page fills the client width.
    layout.pageWidth = maxPageWidth > 0 && maxPageWidth < clientWidth ? maxPageWidth : clientWidth;
    // Keeps the proportions, rounded down: 595 x 842 points at 800 pixels gives a height of 1132.
    layout.pageHeight = static_cast<int>(pointHeight / (static_cast<double>(pointWidth) / layout.pageWidth));
    // A very wide, low page can round down to no height, which counts as no layout.
    if (layout.pageHeight <= 0)
        return CPdfViewerLayout();
    layout.left = (clientWidth - layout.pageWidth) / 2;
    const long long total = static_cast<long long>(layout.pageHeight) * pageCount;
    layout.totalHeight = static_cast<int>(std::min<long long>(total, 0x7FFFFFFF));
    // Three pages of 1132 pixels in a client height of 600 give 3396 - 600 = 2796.
    layout.maxScroll = layout.totalHeight > clientHeight ? layout.totalHeight - std::max(0, clientHeight) : 0;
    return layout;
}

CPdfCachePlan PlanPdfPageCache(int cachedFirst, bool bothExist, int page, int pageCount)
{
    CPdfCachePlan plan;
    plan.first = cachedFirst;
    if (cachedFirst >= 0 && (page == cachedFirst || page == cachedFirst + 1))
        return plan;
    // Beyond the pair (also from no cache at all, -2): the page becomes the
    // second slot; before it: the first.
    int first = page > cachedFirst + 1 ? page - 1 : page;
    // Page 0 with no cache would give -1, hence the lower limit. With 2 cached first, page 4 gives
    // 3 and a move, page 7 gives 6 and a drop.
    first = std::max(0, std::min(first, pageCount - 1));
    plan.first = first;
    if (bothExist && cachedFirst >= 0 && first == cachedFirst + 1)
        plan.move = 0;
    else if (bothExist && cachedFirst >= 0 && first == cachedFirst - 1)
        plan.move = 1;
    else
        plan.drop = true;
    return plan;
}

int ScrollPdfViewer(int position, PdfScrollCode code, int thumb, int maxScroll)
{
    int next = position;
    switch (code) {
    case PDF_LINE_UP: next -= 10; break;
    case PDF_LINE_DOWN: next += 10; break;
    case PDF_PAGE_UP: next -= 30; break;
    case PDF_PAGE_DOWN: next += 30; break;
    case PDF_THUMB: next = thumb; break;
    }
    return std::max(0, std::min(next, std::max(0, maxScroll)));
}

int WheelPdfViewer(int position, int delta, int maxScroll)
{
    return std::max(0, std::min(position + delta / -5, std::max(0, maxScroll)));
}

int PdfPageScroll(int page, int pageHeight, int maxScroll)
{
    if (page <= 1 || pageHeight <= 0)
        return 0;
    const long long y = static_cast<long long>(pageHeight) * (page - 1);
    return static_cast<int>(std::min<long long>(y, std::max(0, maxScroll)));
}

CPdfPagePosition PdfPagePositionOf(int scroll, int pageHeight)
{
    CPdfPagePosition position;
    if (pageHeight <= 0 || scroll <= 0)
        return position;
    position.page = scroll / pageHeight;
    // With a height of 1132, scroll 1700 is page 1 and 568 pixels, offset 5680000 / 1132 = 5017.
    // Converting back gives 1132 + 5689243 / 10000 = 1700; rounding down there would give 1699.
    position.offset = static_cast<int>(static_cast<long long>(scroll % pageHeight) * kPdfOffsetUnits / pageHeight);
    return position;
}

int PdfScrollOfPagePosition(const CPdfPagePosition& position, int pageHeight, int maxScroll)
{
    if (pageHeight <= 0 || position.page < 0)
        return 0;
    const int offset = std::max(0, std::min(position.offset, kPdfOffsetUnits - 1));
    // Rounded up, so that the position read back from it is the same.
    const long long y = static_cast<long long>(pageHeight) * position.page +
                        (static_cast<long long>(pageHeight) * offset + kPdfOffsetUnits - 1) / kPdfOffsetUnits;
    return static_cast<int>(std::min<long long>(y, std::max(0, maxScroll)));
}
