#pragma once
// The PDF viewer's arithmetic without a window: page sizes on screen, the
// scroll range, the two-page bitmap cache and the scroll steps.

struct CPdfViewerLayout {
    int pageWidth = 0;  // pixels on screen
    int pageHeight = 0;
    int left = 0;  // pages are centred
    int totalHeight = 0;
    int maxScroll = 0;
};

// pointWidth/pointHeight: the first page in points. Nothing is laid out
// (all zero) without pages or with a page or client of no size.
CPdfViewerLayout LayoutPdfViewer(int clientWidth, int clientHeight, int maxPageWidth, int pointWidth, int pointHeight,
                                 int pageCount);

// How the cache of two consecutive pages (first, first + 1) serves page i.
struct CPdfCachePlan {
    int first = -2;  // the first cached page afterwards
    // 0: slot 1 moves into slot 0 (the cache moved on by one page);
    // 1: slot 0 moves into slot 1 (moved back by one); -1: nothing moves.
    int move = -1;
    bool drop = false;  // both slots are rendered afresh
};
CPdfCachePlan PlanPdfPageCache(int cachedFirst, bool bothExist, int page, int pageCount);

enum PdfScrollCode {
    PDF_LINE_UP,
    PDF_LINE_DOWN,
    PDF_PAGE_UP,
    PDF_PAGE_DOWN,
    PDF_THUMB
};
// The new scroll position, within 0..maxScroll.
int ScrollPdfViewer(int position, PdfScrollCode code, int thumb, int maxScroll);
// Wheel: delta / -5 pixels (one notch of 120 is 24 pixels).
int WheelPdfViewer(int position, int delta, int maxScroll);
// The scroll position that shows a page (from 1) at the top; page 1 and
// below give 0; never beyond the range.
int PdfPageScroll(int page, int pageHeight, int maxScroll);

// A scroll position that does not depend on the page height on screen: the
// page (from 0) at the top of the view and how far it is scrolled, in
// ten-thousandths of its height. It survives a new layout (another window
// size) where a pixel position would not.
const int kPdfOffsetUnits = 10000;
struct CPdfPagePosition {
    int page = 0;
    int offset = 0;  // 0 .. kPdfOffsetUnits - 1
    bool operator==(const CPdfPagePosition& o) const { return page == o.page && offset == o.offset; }
};
// The position of a scroll position in pixels; page 0 without a page height.
CPdfPagePosition PdfPagePositionOf(int scroll, int pageHeight);
// The pixel scroll position of a page position, within 0..maxScroll.
int PdfScrollOfPagePosition(const CPdfPagePosition& position, int pageHeight, int maxScroll);
