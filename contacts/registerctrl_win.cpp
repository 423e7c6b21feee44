/*
 * Draws the index tabs and turns pointer movement and clicks into a hovered tab and a command to
 * the parent. The mouse handlers look up the tab with HitTest and pass it to SetHover, which
 * repaints at once. DrawItem measures tab height and font when needed and paints through a memory
 * bitmap. OnSize voids the measurement by zeroing the height; until the next drawing HitTest then
 * finds no tab. m_bCaptured records whether the control has taken the mouse capture.
 */
#include "contacts/registerctrl.h"

#include <algorithm>

#include "base/syshelpers.h"
#include "ui/core/bitmapx.h"
#include "ui/core/theme.h"

BEGIN_MESSAGE_MAP(CRegisterCtrl, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnLButtonUp(UINT, CPoint)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CRegisterCtrl::CRegisterCtrl()
{
    for (int i = 0; i < REGISTER_TAB_COUNT; ++i)
        m_strTabs[i] = GetRegisterTabText(i);
    m_crBack = GetThemeColor(THEME_CONTROL_BACK);
    m_crTabFill = m_crBack;
    m_crFrame = GetThemeColor(THEME_FRAME_LINE);
    m_crText = GetThemeColor(THEME_CONTROL_TEXT);
    // White backgrounds use a fixed grey and the theme's selection colours; other backgrounds get
    // shades shifted from their own colour, so that flagged and hovered tabs stand out.
    const bool white = m_crBack == 0xFFFFFF;
    m_crFlagged = white ? 0xF0F0F0 : ShiftColor(m_crBack, 20);
    m_crHoverFill = white ? GetThemeColor(THEME_SELECTION_BACK) : ShiftColor(m_crBack, 40);
    m_crHoverText = white ? GetThemeColor(THEME_SELECTION_TEXT) : 0xFFFFFF;
    m_hHand = GetKitHandCursor();
}

int CRegisterCtrl::HitTest(int x, int y) const
{
    // Without a window the rectangle stays empty and the result is -1.
    RECT client = {0, 0, 0, 0};
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    return RegisterHitTest(x, y, client.right, client.bottom, m_nTabHeight, REGISTER_TAB_COUNT, m_nFlags);
}

void CRegisterCtrl::MeasureTabs(HDC dc, const RECT& client)
{
    m_nTabHeight = GetRegisterTabHeight(client.bottom - client.top, REGISTER_TAB_COUNT);
    // Each trial size gets a temporary font and the height of "A" in it. CreatePointFont takes
    // tenths of a point, hence the factor 10.
    m_nFontSize = ChooseRegisterFontSize(m_nTabHeight, [&](int points) {
        CXFont font;
        font.CreatePointFont(points * 10, GetUIFontName(), dc);
        CDCSelect select(dc, font);
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc, "A", 1, &size);
        return (int)size.cy;
    });
    m_Font.CreatePointFont(m_nFontSize * 10, GetUIFontName(), dc);
    m_nMeasuredCount = REGISTER_TAB_COUNT;
}

void CRegisterCtrl::DrawTab(HDC dc, const RECT& rect, const CString& text, COLORREF fill, COLORREF textColour)
{
    RECT body = rect;
    // Leaves the lowest pixel row to the separator line drawn at the end.
    body.bottom -= 1;
    ::FillRect(dc, &body, CBrush(fill));
    ::SetTextColor(dc, textColour);
    RECT textRect = rect;
    ::DrawTextA(dc, text, text.GetLength(), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    ::LineTo(dc, rect.right, rect.bottom - 1);
}

void CRegisterCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The client can be empty, but the bitmap needs at least one pixel each way.
    const int width = std::max(1L, client.right);
    const int height = std::max(1L, client.bottom);
    HDC target = dis->hDC;
    CBitmapDC dc(CDC::FromHandle(target), width, height);
    if (!dc.GetSafeHdc())
        return;
    // A strip lower than 27 pixels has tab height 0 and is therefore measured again at every
    // drawing.
    if (m_nMeasuredCount != REGISTER_TAB_COUNT || m_nTabHeight == 0)
        MeasureTabs(dc, client);
    ::FillRect(dc, &client, CBrush(m_crBack));
    CDCSelect font(dc, m_Font);
    CPen pen(PS_SOLID, 1, m_crFrame);
    CDCSelect framePen(dc, pen);
    ::SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < REGISTER_TAB_COUNT; ++i) {
        // The division's remainder stays background: 550 pixels give tabs of 20, tab 3 spans 60 to
        // 80, and the last 10 pixels belong to no tab.
        const RECT rect = {0, i * m_nTabHeight, client.right, (i + 1) * m_nTabHeight};
        COLORREF fill = m_nFlags[i] == 1 ? m_crFlagged : m_crTabFill;
        COLORREF text = m_crText;
        if (i == m_nHover) {
            fill = m_crHoverFill;
            text = m_crHoverText;
        }
        DrawTab(dc, rect, m_strTabs[i], fill, text);
    }
    ::BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
}

void CRegisterCtrl::SetHover(int tab)
{
    // Spares a repaint for every pointer movement within the same tab.
    if (tab == m_nHover)
        return;
    m_nHover = tab;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CRegisterCtrl::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: DrawItem covers the whole client, and erasing before it
    // would flicker.
    return TRUE;
}

void CRegisterCtrl::OnSize(UINT, int, int)
{
    m_nTabHeight = 0;
    Default();
}

void CRegisterCtrl::OnLButtonDown(UINT, CPoint point)
{
    // The release acts on the hovered tab, so the press sets it even if no movement came before.
    SetHover(HitTest(point.x, point.y));
    if (!m_bCaptured) {
        ::SetCapture(m_hWnd);
        m_bCaptured = 1;
    }
    Default();
}

void CRegisterCtrl::OnMouseMove(UINT, CPoint point)
{
    // With the capture, movements outside the window arrive here too. HitTest then gives -1, which
    // clears the highlight and gives the capture back.
    if (!m_bCaptured) {
        ::SetCapture(m_hWnd);
        m_bCaptured = 1;
    }
    const int tab = HitTest(point.x, point.y);
    SetHover(tab);
    if (tab >= 0) {
        ::SetCursor(m_hHand);
    } else {
        m_bCaptured = 0;
        ::ReleaseCapture();
    }
    Default();
}

void CRegisterCtrl::OnLButtonUp(UINT, CPoint)
{
    if (m_bCaptured) {
        m_bCaptured = 0;
        ::ReleaseCapture();
    }
    // Posted, not sent, so the parent acts after this handler has returned. Notification code 0 is
    // that of a button click; m_nHover must still hold the tab when the parent reads it.
    if (m_nHover >= 0)
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), 0), (LPARAM)m_hWnd);
    Default();
}
