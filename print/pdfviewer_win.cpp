/*
 * Shows the pages of a PDF document one below the other in an owner-drawn button and scrolls them.
 * LoadFile and OnSize just mark the layout as stale; the next DrawItem runs Relayout, which sizes
 * the pages and restores the place in the document. DrawItem then asks DrawPage for the visible
 * pages, which come from a cache of two neighbouring page bitmaps. Scroll bar and wheel messages
 * end in SetScrollPosition, which limits the position and asks for a repaint.
 */
#include "print/pdfviewer.h"

#include "base/language.h"
#include "base/xfont.h"

namespace {

const UINT kIdsPageLabel = 29065;  // "Seite %d"

}  // namespace

BEGIN_MESSAGE_MAP(CPdfViewer, CButton)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPdfViewer::CPdfViewer() = default;

CPdfViewer::~CPdfViewer()
{
    DropBitmaps();
}

// Leaves m_nCachedFirst alone, so a caller that keeps using the cache must set it as well;
// otherwise it would name pages whose bitmaps are gone.
void CPdfViewer::DropBitmaps()
{
    for (CBitmap& bitmap : m_pages)
        bitmap.DeleteObject();
}

bool CPdfViewer::LoadFile(const char* path)
{
    m_strFileName = path ? path : "";
    m_nPageCount = 0;
    m_nScrollPos = 0;
    m_nMaxScroll = 0;
    m_nPageHeight = 0;
    // A waiting position belongs to the previous file. To open a file at a given place, call
    // SetPagePosition after LoadFile.
    m_bPendingPosition = false;
    m_bLayout = true;
    m_nCachedFirst = -2;
    m_nRenders = 0;
    DropBitmaps();
    return m_Document.Load(path);
}

bool CPdfViewer::Print()
{
    CPdfDirectFile file;
    if (!file.Open(m_strFileName))
        return false;
    const bool printed = file.Print(this);
    file.Close();
    return printed;
}

void CPdfViewer::Relayout()
{
    // The page at the top stays there whatever the new page height.
    const CPdfPagePosition position = GetPagePosition();
    // Cleared after the position was read above, and while m_nPageHeight still had its old value:
    // the pixel position can be converted with no other height.
    m_bPendingPosition = false;
    m_bLayout = false;
    m_nCachedFirst = -2;
    DropBitmaps();
    // Zero until a layout succeeds, so that without one DrawItem paints plain white.
    m_nPageCount = 0;
    m_nMaxScroll = 0;
    m_nPageWidth = m_nPageHeight = m_nPageLeft = 0;
    const int count = m_Document.GetPageCount();
    m_Document.GetFirstPageSize(m_nPointWidth, m_nPointHeight);
    RECT client = {};
    GetClientRect(&client);
    // Nothing to lay out without a document or with a page of no width.
    const CPdfViewerLayout layout = LayoutPdfViewer(client.right, client.bottom, m_nMaxPageWidth, m_nPointWidth,
                                                    m_nPointHeight, count);
    if (layout.pageWidth > 0) {
        m_nPageCount = count;
        m_nPageWidth = layout.pageWidth;
        m_nPageHeight = layout.pageHeight;
        m_nPageLeft = layout.left;
        m_nMaxScroll = layout.maxScroll;
    }
    m_nScrollPos = PdfScrollOfPagePosition(position, m_nPageHeight, m_nMaxScroll);
    // The bar takes the new position even when its range stays.
    m_nScrollBarMax = -1;
    UpdateScrollBar();
}

CPdfPagePosition CPdfViewer::GetPagePosition() const
{
    if (m_bPendingPosition)
        return m_PendingPosition;
    return PdfPagePositionOf(m_nScrollPos, m_nPageHeight);
}

void CPdfViewer::SetPagePosition(const CPdfPagePosition& position)
{
    // With a stale layout the page height is about to change, so the position waits for Relayout
    // instead of being turned into pixels now.
    if (m_bLayout || m_nPageHeight <= 0) {
        m_PendingPosition = position;
        m_bPendingPosition = true;
        return;
    }
    SetScrollPosition(PdfScrollOfPagePosition(position, m_nPageHeight, m_nMaxScroll));
}

void CPdfViewer::UpdateScrollBar()
{
    if (!m_hWnd || m_nScrollBarMax == m_nMaxScroll)
        return;
    m_nScrollBarMax = m_nMaxScroll;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_nMaxScroll > 0 ? m_nMaxScroll : 0;
    // Windows lets the thumb reach nMax - nPage + 1, so a page of 1 makes the whole range up to
    // m_nMaxScroll reachable.
    info.nPage = 1;
    info.nPos = m_nScrollPos;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CPdfViewer::SetScrollPosition(int position)
{
    m_nScrollPos = position < 0 ? 0 : (position > m_nMaxScroll ? m_nMaxScroll : position);
    if (m_hWnd) {
        ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollPos, TRUE);
        Invalidate(FALSE);
    }
}

CBitmap CPdfViewer::RenderBitmap(HDC reference, int page)
{
    CBitmap bitmap;
    bitmap.Attach(::CreateCompatibleBitmap(reference, m_nPageWidth, m_nPageHeight));
    CMemoryDC dc(reference, bitmap);
    // An empty bitmap makes DrawPage skip the page; the next paint tries again because the slot
    // has no handle.
    if (!dc.IsSelected())
        return CBitmap();
    RECT all = {0, 0, m_nPageWidth, m_nPageHeight};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // The second slot stays blank after the last page.
    if (page <= m_nPageCount) {
        // Pixels per 72 points, rounded down: a page 800 pixels and 595 points wide gives 57600 /
        // 595 = 96.
        m_Document.RenderPage(&dc, page, m_nPointWidth > 0 ? m_nPageWidth * 72 / m_nPointWidth : 72);
        ++m_nRenders;
    }
    DrawPageFrame(dc);
    DrawPageLabel(dc, page);
    return bitmap;
}

void CPdfViewer::DrawPageFrame(HDC dc) const
{
    const CPen pen(PS_SOLID, 1, m_crFrame);
    CDCSelect selectPen(dc, pen);
    if (m_nSeparatorStyle == 0) {
        // The hollow brush keeps Rectangle from painting over the page just rendered.
        CDCSelect selectBrush(dc, ::GetStockObject(HOLLOW_BRUSH));
        ::Rectangle(dc, 0, 4, m_nPageWidth, m_nPageHeight - 8);
    } else {
        ::MoveToEx(dc, 0, m_nPageHeight - 1, nullptr);
        ::LineTo(dc, m_nPageWidth, m_nPageHeight - 1);
    }
}

void CPdfViewer::DrawPageLabel(HDC dc, int page) const
{
    CString label;
    FormatTranslatedString(label, kIdsPageLabel, page);
    CXFont font;
    font.CreatePointFont(90, GetUIFontName(), dc);
    CDCSelect selectFont(dc, font.GetSafeHandle());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, 0x505050);
    RECT r = {0, 10, m_nPageWidth - 10, m_nPageHeight};
    ::DrawTextA(dc, label, -1, &r, DT_SINGLELINE | DT_RIGHT);
}

void CPdfViewer::DrawPage(HDC dc, int index, int x, int y)
{
    // If a bitmap is missing there is no full pair to shift, and the plan drops both slots
    // instead.
    const bool both = m_pages[0].GetSafeHandle() && m_pages[1].GetSafeHandle();
    const CPdfCachePlan plan = PlanPdfPageCache(m_nCachedFirst, both, index, m_nPageCount);
    if (plan.first != m_nCachedFirst) {
        // Moved on by one: the old second page is the new first, or back.
        if (plan.move == 0)
            m_pages[0] = std::move(m_pages[1]);
        else if (plan.move == 1)
            m_pages[1] = std::move(m_pages[0]);
        else
            DropBitmaps();
        m_nCachedFirst = plan.first;
    }
    // Fills just the empty slots. With pages 2 and 3 cached (from 0), index 4 moves page 3 into
    // slot 0, and one page is rendered, number 3 + 1 + 1 = 5 counted from 1.
    for (int slot = 0; slot < 2; ++slot) {
        if (!m_pages[slot].GetSafeHandle())
            m_pages[slot] = RenderBitmap(dc, m_nCachedFirst + 1 + slot);
    }
    const int slot = index - m_nCachedFirst;
    if (slot < 0 || slot > 1 || !m_pages[slot].GetSafeHandle())
        return;
    CMemoryDC source(dc, m_pages[slot]);
    ::BitBlt(dc, x, y, m_nPageWidth, m_nPageHeight, source, 0, 0, SRCCOPY);
}

void CPdfViewer::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (m_bLayout)
        Relayout();
    RECT client = {};
    GetClientRect(&client);
    HDC target = item->hDC;
    CBitmap canvas;
    // The whole view is composed off screen and copied in one go, which avoids flicker; a client
    // area of no size still gets a bitmap of one pixel.
    canvas.Attach(::CreateCompatibleBitmap(target, client.right > 0 ? client.right : 1, client.bottom > 0 ? client.bottom : 1));
    CMemoryDC dc(target, canvas);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (m_nPageHeight > 0) {
        for (int i = 0; i < m_nPageCount; ++i) {
            // Computed in 64 bits, as page index times height can exceed an int. The cast below
            // fits because the page is known to touch the view.
            const long long y = static_cast<long long>(i) * m_nPageHeight - m_nScrollPos;
            if (y >= client.bottom)
                break;
            if (y + m_nPageHeight > 0)
                DrawPage(dc, i, m_nPageLeft, static_cast<int>(y));
        }
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void CPdfViewer::OnSize(UINT type, int cx, int cy)
{
    m_bLayout = true;
    CButton::OnSize(type, cx, cy);
}

void CPdfViewer::OnVScroll(UINT code, UINT position, CScrollBar*)
{
    PdfScrollCode step;
    switch (code) {
    case SB_LINEUP: step = PDF_LINE_UP; break;
    case SB_LINEDOWN: step = PDF_LINE_DOWN; break;
    case SB_PAGEUP: step = PDF_PAGE_UP; break;
    case SB_PAGEDOWN: step = PDF_PAGE_DOWN; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: step = PDF_THUMB; break;
    // Other codes, such as the end of a scroll, leave the position as it is.
    default: return;
    }
    SetScrollPosition(ScrollPdfViewer(m_nScrollPos, step, static_cast<int>(position), m_nMaxScroll));
}

BOOL CPdfViewer::OnMouseWheel(UINT, short delta, CPoint)
{
    SetScrollPosition(WheelPdfViewer(m_nScrollPos, delta, m_nMaxScroll));
    return TRUE;
}

BOOL CPdfViewer::OnEraseBkgnd(CDC*)
{
    // Claims the background is erased: DrawItem covers the whole client area, and erasing first
    // would flicker.
    return TRUE;
}

void CPdfViewer::OnDestroy()
{
    m_Document.Close();
    CButton::OnDestroy();
}
