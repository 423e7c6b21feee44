#include "print/newdcpreview.h"

#include "print/previewlogic.h"
#include "print/printdoc.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

BEGIN_MESSAGE_MAP(CNewDCPreview, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnVScroll(UINT code, UINT pos, CScrollBar*)
    ON_WM_VSCROLL()
    // BOOL OnMouseWheel(UINT flags, short delta, CPoint)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CNewDCPreview::CNewDCPreview()
    : m_pDocument(nullptr), m_clrBackground(GetThemeColor(0)), m_nPage(0), m_bZoom(false), m_nScroll(0),
      m_rcPage{0, 0, 0, 0}, m_nAlign(5)
{
}

void CNewDCPreview::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* target = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    CBitmapDC mem(target, width, height);
    const CBrush background(m_clrBackground);
    ::FillRect(mem.GetSafeHdc(), &client, background);
    const RECT page = PreviewPageRect(client, m_bZoom, m_nScroll, m_pDocument);
    const bool changed = page.right - page.left != m_rcPage.right - m_rcPage.left ||
                         page.bottom - page.top != m_rcPage.bottom - m_rcPage.top;
    m_rcPage = page;
    if (changed)
        UpdateScrollRange();
    ::FillRect(mem.GetSafeHdc(), &page, background);
    if (m_pDocument)
        m_pDocument->DrawPage(mem.GetSafeHdc(), m_nPage, m_nAlign, page.left, page.top, page.right, page.bottom);
    mem.Draw(target, 0, 0);
}

int CNewDCPreview::ScrollMax() const
{
    RECT client;
    GetClientRect(&client);
    return PreviewScrollMax(m_rcPage.bottom - m_rcPage.top, client.bottom - client.top);
}

void CNewDCPreview::UpdateScrollRange()
{
    const int max = ScrollMax();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(SB_VERT, &info);
    if (info.nMax == max)
        return;
    info.fMask = SIF_RANGE;
    info.nMin = 0;
    info.nMax = max;
    SetScrollInfo(SB_VERT, &info, TRUE);
    if (m_nScroll > max)
        m_nScroll = max;
    SetScrollPos(SB_VERT, m_nScroll, TRUE);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(&client);
    m_rcPage = PreviewPageRect(client, m_bZoom, m_nScroll, m_pDocument);
}

void CNewDCPreview::ScrollTo(int position)
{
    if (position == m_nScroll)
        return;
    m_nScroll = position;
    SetScrollPos(SB_VERT, m_nScroll, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CNewDCPreview::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    ScrollTo(PreviewScrollPosition(static_cast<int>(code), m_nScroll, ScrollMax(), static_cast<int>(pos)));
    Default();
}

BOOL CNewDCPreview::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!m_bZoom)
        return static_cast<BOOL>(Default());
    ScrollTo(PreviewWheelPosition(m_nScroll, delta, ScrollMax()));
    return TRUE;
}
