/*
 * Draws the two arrows, tracks the half under the mouse and turns a held press into a series of
 * commands. A press fires once at once, then a first timer and a repeat timer fire again through
 * OnTimer, with m_nPhase telling which of the two is running. Painting, moves and presses share
 * m_HitRects, which each paint rebuilds. The parent gets a posted message and reads m_nHotHalf
 * afterwards.
 */
#include "ui/controls/spinctrl.h"

#include "base/syshelpers.h"
#include "ui/controls/buttons.h"
#include "ui/core/theme.h"

namespace {

const UINT kSpinArrows = 24691;  // two 32 x 32 arrows, white on black

}  // namespace

BEGIN_MESSAGE_MAP(CNewSpinCtrl, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewSpinCtrl::CNewSpinCtrl()
    : m_Background(GetThemeColor(THEME_PANEL_BACK)), m_ArrowColor(GetThemeColor(THEME_ARROW)), m_hHandCursor(GetKitHandCursor()),
      m_hArrowCursor(::LoadCursor(nullptr, IDC_ARROW))
{
}

int CNewSpinCtrl::HitTest(CPoint point) const
{
    return m_HitRects.HitTest(point.x, point.y);
}

void CNewSpinCtrl::UpdateHitRects()
{
    RECT client;
    GetClientRect(&client);
    POINT p = GetSpinPosition(client, m_nAlign);
    // The order matters: the left half goes in first, so the index from HitTest is the value
    // m_nHotHalf promises, 0 left and 1 right.
    m_HitRects.RemoveAll();
    m_HitRects.Add(RECT{p.x, p.y, p.x + 32, p.y + 32});
    m_HitRects.Add(RECT{p.x + 32, p.y, p.x + 64, p.y + 32});
}

void CNewSpinCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The image lists are made at the first paint and then kept, so a colour set later does not
    // change the arrows. The disabled arrows use the grey of the arrow colour's luminance.
    if (!m_EnabledImages.GetSafeHandle()) {
        const int l = GetColorLuminance(m_ArrowColor);
        m_EnabledImages.CreateColored(kSpinArrows, m_Background, m_ArrowColor, 32);
        m_DisabledImages.CreateColored(kSpinArrows, m_Background, RGB(l, l, l), 32);
    }
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT client;
    GetClientRect(&client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    CBitmapDC mem(dc, client.right, client.bottom);
    if (!mem.m_hDC)
        return;
    mem.FillSolidRect(&client, m_Background);
    UpdateHitRects();
    const POINT p = GetSpinPosition(client, m_nAlign);
    CNewImageList& list = IsWindowEnabled() ? m_EnabledImages : m_DisabledImages;
    if (list.GetSafeHandle()) {
        list.Draw(&mem, 0, CPoint(p.x, p.y), ILD_NORMAL);
        list.Draw(&mem, 1, CPoint(p.x + 32, p.y), ILD_NORMAL);
    }
    mem.Draw(dc, 0, 0);
}

void CNewSpinCtrl::SetHotCursor()
{
    HCURSOR c = m_nHotHalf >= 0 ? m_hHandCursor : m_hArrowCursor;
    if (c)
        ::SetCursor(c);
}

void CNewSpinCtrl::Fire(CPoint point)
{
    // Before the first paint the list is still empty, and a press would hit nothing.
    if (m_HitRects.GetSize() == 0)
        UpdateHitRects();
    m_nHotHalf = HitTest(point);
    SetHotCursor();
    if (m_nHotHalf >= 0) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, (WPARAM)(WORD)GetDlgCtrlID(), 0);
    }
}

void CNewSpinCtrl::OnMouseMove(UINT, CPoint point)
{
    // During a press Fire alone sets the hot half.
    if (m_bPressed)
        return;
    if (m_HitRects.GetSize() == 0)
        UpdateHitRects();
    m_nHotHalf = HitTest(point);
    if (m_nHotHalf < 0) {
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_bCaptured = FALSE;
    } else if (::GetCapture() != m_hWnd) {
        // Capture while hovering brings in moves beyond the window too, so the leaving move can
        // reset the hot half and release the capture.
        SetCapture();
        m_bCaptured = TRUE;
    }
    SetHotCursor();
}

void CNewSpinCtrl::OnLButtonDown(UINT, CPoint point)
{
    RECT client;
    GetClientRect(&client);
    if (!::PtInRect(&client, point)) {
        Default();
        return;
    }
    m_bPressed = TRUE;
    Fire(point);
    SetCapture();
    m_bCaptured = TRUE;
    UINT delay = 0;
    ::SystemParametersInfoA(SPI_GETKEYBOARDDELAY, 0, &delay, 0);
    m_nTimer = SetTimer(kSpinFirstTimer, GetSpinFirstDelay((int)delay));
    m_nPhase = 1;
}

void CNewSpinCtrl::OnTimer(UINT_PTR id)
{
    if (m_nPhase == 1) {
        // The first tick swaps the long delay for the repeat rate. The phase is 2 by the next
        // test, so this tick fires as well.
        KillTimer(kSpinFirstTimer);
        DWORD speed = 0;
        ::SystemParametersInfoA(SPI_GETKEYBOARDSPEED, 0, &speed, 0);
        m_nTimer = SetTimer(kSpinRepeatTimer, GetSpinRepeatDelay((int)speed));
        m_nPhase = 2;
    }
    if (m_nPhase == 1 || m_nPhase == 2) {
        POINT p;
        ::GetCursorPos(&p);
        // A timer message carries no mouse position. When the pointer is off both halves, Fire
        // posts nothing but the timer runs on.
        ScreenToClient(&p);
        Fire(CPoint(p.x, p.y));
    } else {
        CButton::OnTimer(id);
    }
}

void CNewSpinCtrl::OnLButtonUp(UINT, CPoint point)
{
    m_bPressed = FALSE;
    if (::GetCapture() == m_hWnd) {
        KillTimer(kSpinFirstTimer);
        KillTimer(kSpinRepeatTimer);
        m_nTimer = 0;
        m_nPhase = 0;
        // A release inside the client keeps the capture for hovering; the next move decides about
        // it.
        RECT client;
        GetClientRect(&client);
        if (!::PtInRect(&client, point)) {
            ::ReleaseCapture();
            m_bCaptured = FALSE;
        }
    }
    if (m_hHandCursor)
        ::SetCursor(m_hHandCursor);
}

void CNewSpinCtrl::OnDestroy()
{
    m_EnabledImages.DeleteImageList();
    m_DisabledImages.DeleteImageList();
    Default();
}
