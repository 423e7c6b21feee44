// The PDF viewer's arithmetic: page sizes on screen, scroll range and
// steps, and the two-page cache as pages scroll by.
#include "print/pdfviewerlogic.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfViewerLayout, PagesFitTheWidthUpToTheMaximumAndCentre)
{
    // Width is the client width capped at 800, height is width * 842 / 595, left is half the spare
    // width, and the scroll range is the total height less the client height, at least 0. For a
    // client of 1200 by 800 that is 800, 1132, 200 and 332; three pages in a height of 5000 need
    // no scrolling.
    struct Case {
        int clientWidth, clientHeight, pages;
        int width, height, left, total, maxScroll;
    } cases[] = {
        {600, 800, 1, 600, 849, 0, 849, 49},
        {1200, 800, 1, 800, 1132, 200, 1132, 332},
        {1000, 900, 3, 800, 1132, 100, 3396, 2496},
        {1000, 5000, 3, 800, 1132, 100, 3396, 0},
    };
    for (const Case& c : cases) {
        const CPdfViewerLayout l = LayoutPdfViewer(c.clientWidth, c.clientHeight, 800, 595, 842, c.pages);
        EXPECT_EQ(l.pageWidth, c.width) << c.clientWidth;
        EXPECT_EQ(l.pageHeight, c.height) << c.clientWidth;
        EXPECT_EQ(l.left, c.left) << c.clientWidth;
        EXPECT_EQ(l.totalHeight, c.total) << c.clientWidth;
        EXPECT_EQ(l.maxScroll, c.maxScroll) << c.clientWidth;
    }
}

TEST(PdfViewerLayout, NothingToLayOutWithoutPagesOrWidth)
{
    // Each entry sets one of the three inputs to zero. The first is spelled out as a tuple because
    // the list's type is deduced from it.
    for (auto [pointWidth, pages, client] : {std::tuple{0, 3, 600}, {595, 0, 600}, {595, 3, 0}}) {
        const CPdfViewerLayout l = LayoutPdfViewer(client, 800, 800, pointWidth, 842, pages);
        EXPECT_EQ(l.pageWidth, 0);
        EXPECT_EQ(l.pageHeight, 0);
        EXPECT_EQ(l.maxScroll, 0);
    }
}

TEST(PdfViewerCache, ScrollingPageByPageReusesOneBitmapAndAJumpRendersBoth)
{
    const int pages = 10;
    // Neither -2 nor the page after it exists, so an empty cache cannot be mistaken for one that
    // holds a wanted page.
    int first = -2;
    bool filled = false;
    int renders = 0;
    auto show = [&](int page) {
        // Counts as the viewer would render: nothing if the pair stays, one page if the other is
        // kept, two if both are dropped or none can be moved.
        const CPdfCachePlan plan = PlanPdfPageCache(first, filled, page, pages);
        if (plan.first != first)
            renders += plan.drop || plan.move < 0 ? 2 : 1;
        first = plan.first;
        filled = true;
        return plan;
    };
    show(0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(renders, 2);
    for (int page = 1; page < 6; ++page) {
        renders = 0;
        // The visible pair (page - 1, page) and then the next one.
        show(page);
        const CPdfCachePlan plan = show(page + 1);
        EXPECT_EQ(plan.move, 0) << page;
        EXPECT_EQ(first, page) << page;
        EXPECT_EQ(renders, 1) << page;
    }
    renders = 0;
    // The pair goes from (5, 6) to (4, 5). Page 5 is kept but becomes the second one, hence a move
    // of 1 where going forward gave 0.
    const CPdfCachePlan back = show(first - 1);
    EXPECT_EQ(back.move, 1);
    EXPECT_EQ(renders, 1);
    renders = 0;
    // Page 9 is the last of ten, so the pair starts at 8 to stay in range. Neither page is in (4,
    // 5), so both are rendered.
    const CPdfCachePlan jump = show(9);
    EXPECT_TRUE(jump.drop);
    EXPECT_EQ(first, 8);
    EXPECT_EQ(renders, 2);
    // The last page alone stays within the page count.
    EXPECT_EQ(PlanPdfPageCache(-2, false, 9, 1).first, 0);
}

TEST(PdfViewerScroll, StepsWheelAndPageJumpsStayInRange)
{
    // The range ends at 500. A line is 10 and a page step 30, results are held between 0 and 500,
    // and the thumb value matters only for PDF_THUMB.
    struct Case {
        int position;
        PdfScrollCode code;
        int thumb;
        int expected;
    } cases[] = {
        {100, PDF_LINE_DOWN, 0, 110},
        {100, PDF_LINE_UP, 0, 90},
        {100, PDF_PAGE_DOWN, 0, 130},
        {5, PDF_LINE_UP, 0, 0},
        {495, PDF_LINE_DOWN, 0, 500},
        {500, PDF_PAGE_DOWN, 0, 500},
        {0, PDF_THUMB, 321, 321},
        {0, PDF_THUMB, 9999, 500},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollPdfViewer(c.position, c.code, c.thumb, 500), c.expected) << c.position << " " << c.code;
    // A negative delta scrolls down, by a fifth of its size: 120 gives 24. In the third case 10 -
    // 48 is held at 0.
    EXPECT_EQ(WheelPdfViewer(100, -120, 500), 124);
    EXPECT_EQ(WheelPdfViewer(100, 120, 500), 76);
    EXPECT_EQ(WheelPdfViewer(10, 240, 500), 0);
    // Pages count from 1 here, and 0 also means the top. Page 12 would start at 11 * 1132 = 12452
    // and is held at the end, 2496.
    EXPECT_EQ(PdfPageScroll(1, 1132, 2496), 0);
    EXPECT_EQ(PdfPageScroll(0, 1132, 2496), 0);
    EXPECT_EQ(PdfPageScroll(2, 1132, 2496), 1132);
    EXPECT_EQ(PdfPageScroll(12, 1132, 2496), 2496);
}

// A position taken at one page height and set again at another shows the
// same page, scrolled by the same share of it; read back it is unchanged.
TEST(PdfViewerLogic, PagePositionSurvivesAnotherPageHeight)
{
    // The offset is in ten-thousandths of the page height: 566 of 1132 is 5000, which at height
    // 800 gives 2 * 800 + 400 = 2000.
    struct Case {
        int scroll, height, otherHeight, otherMax;
        int page, offset, otherScroll;
    } const cases[] = {
        {0, 1132, 800, 10000, 0, 0, 0},
        {2264, 1132, 800, 10000, 2, 0, 1600},
        {2264 + 566, 1132, 800, 10000, 2, 5000, 2000},
        {11320, 1132, 800, 4000, 10, 0, 4000},  // beyond the smaller range: its end
        {500, 0, 800, 10000, 0, 0, 0},          // no layout yet: the top
    };
    for (const Case& c : cases) {
        const CPdfPagePosition p = PdfPagePositionOf(c.scroll, c.height);
        EXPECT_EQ(p.page, c.page) << c.scroll;
        EXPECT_EQ(p.offset, c.offset) << c.scroll;
        EXPECT_EQ(PdfScrollOfPagePosition(p, c.otherHeight, c.otherMax), c.otherScroll) << c.scroll;
    }
    // The huge maximum keeps the range limit out of the way. Rounding matters at height 3001:
    // scroll 7 is 23.3 ten-thousandths, and cutting off decimals both ways would return 6.
    for (int height : {97, 800, 1132, 3001})
        for (int scroll = 0; scroll < 3 * height; scroll += 7)
            ASSERT_EQ(PdfScrollOfPagePosition(PdfPagePositionOf(scroll, height), height, 1 << 30), scroll)
                << height;
}

}  // namespace
