/*
 * Stacks child groups below one another and scrolls them by moving their windows. Changes only set
 * a flag and invalidate; the next paint runs LayoutChildren, which asks each group for its height,
 * places it and derives the scroll range. Groups carry a flag of their own, so texts are measured
 * again only after an item, the size or the collapsed state has changed. Scrolling shifts the
 * placed windows without measuring.
 */
#include "ui/lists/grouplist.h"

#include "base/dpi.h"
#include "base/xfont.h"
#include "ui/core/theme.h"

namespace {

int Scaled(int pixels)
{
    return ScaleSizeForDpi(pixels, pixels).cx;
}

}  // namespace

// ---- CGroupChildWnd

BEGIN_MESSAGE_MAP(CGroupChildWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CGroupChildWnd::AddItem(const CString& text, UINT commandId)
{
    // The item's index is the count before it is raised. Only the group's own flag is set here, so
    // the new height counts from the list's next layout on.
    if (m_nItemCount >= kMaxItems)
        return -1;
    m_ItemTexts[m_nItemCount] = text;
    m_ItemIds[m_nItemCount] = commandId;
    m_ItemHeights[m_nItemCount] = 0;
    m_bNeedsLayout = TRUE;
    return m_nItemCount++;
}

int CGroupChildWnd::GetGroupHeight()
{
    if (!m_hWnd)
        return 0;
    // Returns before any measuring, so a group changed while collapsed keeps its flag and is
    // measured once it is expanded.
    if (m_bCollapsed)
        return kCollapsedHeight;
    if (m_bNeedsLayout) {
        CRect client;
        GetClientRect(&client);
        CClientDC dc(this);
        MeasureGroupItems(&dc, client.left, client.top, client.right, client.bottom);
    }
    return m_nItemsHeight + 36;
}

// DT_CALCRECT draws nothing and only sets the rectangle to the wrapped text. A text 16 high takes
// 22, one of 32 takes 38; together they give 60, and GetGroupHeight reports 96.
void CGroupChildWnd::MeasureGroupItems(CDC* dc, int left, int top, int right, int bottom)
{
    CXFont font;
    font.CreatePointFont(m_nFontSize, GetUIFontName(), dc->m_hDC);
    CDCSelect sel(dc->m_hDC, (HGDIOBJ)font.GetSafeHandle());
    m_XSize = dc->GetTextExtent("X", 1);
    m_nItemsHeight = 0;
    for (int i = 0; i < m_nItemCount && i < kMaxItems; ++i) {
        RECT r = {left + 35, top, right - 5, bottom};
        dc->DrawText(m_ItemTexts[i], &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        int h = r.bottom - r.top;
        m_ItemHeights[i] = h < 17 ? 22 : h + 6;
        m_nItemsHeight += m_ItemHeights[i];
    }
    m_bNeedsLayout = FALSE;
}

void CGroupChildWnd::OnSize(UINT, int, int)
{
    // The wrapping depends on the width, so the heights measured so far no longer hold.
    m_bNeedsLayout = TRUE;
    Default();
}

// ---- CNewGroupList

BEGIN_MESSAGE_MAP(CNewGroupList, CButton)
    ON_MESSAGE(WM_KIT_GROUP_TOGGLE, OnToggleGroup)
    ON_MESSAGE(WM_KIT_GROUP_ITEMCLICK, OnItemClick)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CNewGroupList::CNewGroupList()
    : m_nMargin(Scaled(10)), m_nSpacing(Scaled(10)), m_crBackground(GetThemeColor(THEME_GROUPLIST_BACK))
{
}

// Only the pointer is stored, so the child must outlive its use in the list. A child may be added
// before the list has a window; the flag then waits for the first paint.
int CNewGroupList::AddChild(CGroupChildWnd* child)
{
    if (!child || m_nChildCount >= kMaxChildren)
        return -1;
    m_pChildren[m_nChildCount] = child;
    m_bNeedsLayout = TRUE;
    if (m_hWnd)
        Invalidate();
    return m_nChildCount++;
}

CGroupChildWnd* CNewGroupList::GetChild(int index) const
{
    return (index >= 0 && index < m_nChildCount) ? m_pChildren[index] : nullptr;
}

// Here y counts from the top of the whole content, and the scroll position is subtracted only when
// a child is placed, so the total height doesn't depend on scrolling.
void CNewGroupList::LayoutChildren()
{
    CRect client;
    GetClientRect(&client);
    int y = ScaleSizeForDpi(m_nSpacing, m_nSpacing).cy;
    for (int i = 0; i < m_nChildCount; ++i) {
        CGroupChildWnd* child = m_pChildren[i];
        if (!child || !child->m_hWnd)
            continue;
        int h = child->GetGroupHeight();
        const int top = client.top + y - m_nScrollPos;
        CRect r(client.left + m_nMargin, top, client.right - m_nMargin, top + h);
        child->MoveWindow(&r);
        // The first height was taken at the child's old width. Moving it can change the width,
        // which sets its flag through OnSize, so the second call measures again. A single item
        // that wraps from a height of 16 to 32 takes the group from 58 to 74, and the child is
        // moved once more.
        int again = child->GetGroupHeight();
        if (again != h) {
            h = again;
            r.bottom = top + h;
            child->MoveWindow(&r);
        }
        m_ChildRects[i] = r;
        y += m_nSpacing + h;
    }
    // The range is the content height less the visible height: a content of 230 in a client area
    // of 150 gives 80. Content that fits gives 0.
    m_nScrollMax = client.top + y - client.bottom;
    if (m_nScrollMax < 0)
        m_nScrollMax = 0;
    if (m_nScrollPos > m_nScrollMax)
        m_nScrollPos = m_nScrollMax;
    // A page of 1 lets the thumb reach the full maximum. With a maximum of 0 the page covers the
    // whole range and the system hides the bar.
    SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, m_nScrollMax, 1, m_nScrollPos, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
    // Cleared before the width check below, which may have to set it again for another round.
    m_bNeedsLayout = FALSE;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // A scroll bar that came or went changed the width the children were
    // placed at.
    CRect now;
    GetClientRect(&now);
    if (now.Width() != client.Width()) {
        m_bNeedsLayout = TRUE;
        Invalidate();
    }
}

void CNewGroupList::DrawItem(LPDRAWITEMSTRUCT)
{
    if (m_bNeedsLayout)
        LayoutChildren();
}

// Callers keep the position within 0 and the maximum; it isn't checked here. Going from 30 to 40
// gives dy 10 and moves each child up by 10 pixels, with its size unchanged.
void CNewGroupList::ScrollTo(int position)
{
    if (position == m_nScrollPos)
        return;
    const int dy = position - m_nScrollPos;
    m_nScrollPos = position;
    SetScrollPos(SB_VERT, position, TRUE);
    for (int i = 0; i < m_nChildCount; ++i) {
        CGroupChildWnd* child = m_pChildren[i];
        if (!child || !child->m_hWnd)
            continue;
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        r.OffsetRect(0, -dy);
        child->SetWindowPos(nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Keeps the stored rectangles in step with the windows, as LayoutChildren does.
        m_ChildRects[i] = r;
    }
}

// Both flags are needed: the list's to place all groups again, the child's to have its items
// measured when it is expanded. The move itself waits for the next paint.
LRESULT CNewGroupList::OnToggleGroup(WPARAM index, LPARAM)
{
    CGroupChildWnd* child = GetChild((int)index);
    if (!child)
        return 0;
    child->m_bCollapsed = !child->m_bCollapsed;
    child->m_bNeedsLayout = TRUE;
    m_bNeedsLayout = TRUE;
    if (child->m_hWnd)
        child->Invalidate();
    Invalidate();
    return 0;
}

LRESULT CNewGroupList::OnItemClick(WPARAM index, LPARAM item)
{
    CGroupChildWnd* child = GetChild((int)index);
    // The item index comes from a message, so it is checked against the count and the array size
    // before the id is read.
    if (!child || item < 0 || item >= child->m_nItemCount || item >= CGroupChildWnd::kMaxItems)
        return 0;
    UINT id = m_bPostItemCommands ? child->m_ItemIds[item] : (UINT)GetDlgCtrlID();
    ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return 0;
}

void CNewGroupList::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    switch (code) {
    case SB_LINEUP:
    // Page and line commands share the step of 10. Position 4 goes up to 0, and 75 with a maximum
    // of 80 goes down to 80.
    case SB_PAGEUP:
        if (m_nScrollPos > 0)
            ScrollTo(m_nScrollPos < kScrollStep ? 0 : m_nScrollPos - kScrollStep);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        ScrollTo(m_nScrollPos + kScrollStep > m_nScrollMax ? m_nScrollMax : m_nScrollPos + kScrollStep);
        break;
    case SB_THUMBTRACK:
        ScrollTo((int)pos);
        break;
    // When the thumb is released the children are laid out afresh and everything is repainted at
    // once; while it is dragged they are only shifted.
    case SB_THUMBPOSITION:
        ScrollTo((int)pos);
        LayoutChildren();
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        break;
    default:
        break;
    }
    Default();
}

BOOL CNewGroupList::OnMouseWheel(UINT, short delta, CPoint)
{
    // Only the sign of the turn counts, so each wheel message moves by one step, however large its
    // delta.
    if (delta < 0)
        ScrollTo(m_nScrollPos + kScrollStep > m_nScrollMax ? m_nScrollMax : m_nScrollPos + kScrollStep);
    else if (delta > 0)
        ScrollTo(m_nScrollPos < kScrollStep ? 0 : m_nScrollPos - kScrollStep);
    return TRUE;
}

void CNewGroupList::OnSize(UINT, int, int)
{
    // The children take their width from the client area, so a new size makes their places and
    // heights due again.
    m_bNeedsLayout = TRUE;
    Default();
}

BOOL CNewGroupList::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // This is the list's only background painting, since DrawItem does nothing but the layout.
    dc->FillSolidRect(&client, m_crBackground);
    return TRUE;
}
