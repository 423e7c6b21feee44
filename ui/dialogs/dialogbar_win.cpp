/*
 * Runs a side bar whose dialog template serves as a layout plan: OnInitDialog reads the rectangles
 * of marker controls, hides those markers and turns one button into the group control.
 * DrawBackground then paints panels, strips, lines and the banner from these rectangles, both for
 * erasing and on a repaint request. OnSize fits the group control to the client and sets the
 * banner margin for the paint that follows. Painting also records the banner's rectangle, which
 * the mouse handlers test, so the banner reacts only after it has been drawn.
 */
#include "ui/dialogs/dialogbar.h"

#include <algorithm>

#include "base/dpi.h"
#include "base/platformhelpers.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "ui/core/theme.h"
#include "ui/dialogs/dialogbar_logic.h"
#include "ui/markup/dlgmarkup.h"

namespace {

const int kTopMarkId = -16216;  // 49320 as the template stores it
const UINT kRegionIds[] = {20480, 49201};

int Scaled(int value)
{
    return ScaleSizeForDpi(value, value).cx;
}

bool Inside(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT ChildRect(HWND child, HWND parent)
{
    RECT r = {};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNewDialogBar, CDialogBar)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // LRESULT OnRepaintRect(WPARAM, LPARAM)
    ON_MESSAGE(WM_SIDEBAR_REPAINT, OnRepaintRect)
    // void OnDestroy()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CNewDialogBar::CNewDialogBar()
    : m_crPanel(GetThemeColor(61)), m_crBottomStrip(GetThemeColor(62)), m_crTopArea(GetThemeColor(64)),
      m_crBar(GetThemeColor(7)), m_crLine(GetThemeColor(9)), m_hHandCursor(GetKitHandCursor())
{
}

BOOL CNewDialogBar::CreateSideBar(CWnd* frame)
{
    return Create(frame, IDD_KIT_SIDE_BAR, CBRS_LEFT | WS_VISIBLE, AFX_IDW_DIALOGBAR);
}

// Collects the layout from the template's children before the markup runs over the dialog. The
// group button is known by its caption, which is cleared here, the other markers by their ids.
// Rectangles are kept in the bar's client coordinates and are not read again later.
BOOL CNewDialogBar::OnInitDialog()
{
    CDialogBar::OnInitDialog();
    m_nGroupId = 0;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char cls[16] = "";
        ::GetClassNameA(child, cls, sizeof(cls));
        char caption[16] = "";
        ::GetWindowTextA(child, caption, sizeof(caption));
        const int id = ::GetDlgCtrlID(child);
        if (lstrcmpiA(cls, "Button") == 0 && strncmp(caption, "<group>", 7) == 0) {
            ::SetWindowTextA(child, "");
            m_rcGroup = ChildRect(child, m_hWnd);
            m_nGroupId = static_cast<UINT>(id);
        } else if (std::find(std::begin(kRegionIds), std::end(kRegionIds), static_cast<UINT>(id)) !=
                   std::end(kRegionIds)) {
            m_regions.push_back(ChildRect(child, m_hWnd));
            ::ShowWindow(child, SW_HIDE);
        } else if (static_cast<short>(id) == kTopMarkId) {
            m_nTopHeight = ChildRect(child, m_hWnd).top;
            ::ShowWindow(child, SW_HIDE);
        }
    }
    // The id stays 0 if the template has no group button; the control then has no window, which
    // SetGroupMenu, OnUpdateCmdUI and OnSize check before using it.
    if (m_nGroupId && m_groupCtrl.SubclassDlgItem(m_nGroupId, this))
        m_groupCtrl.m_crBackground = m_crBar;

    CMarkupOptions options;
    options.Reset();
    for (const RECT& r : m_regions)
        options.m_Regions.Add(r);
    options.m_PanelBack = m_crBar;
    options.m_PanelText = GetThemeColor(5);
    options.m_SurroundBack = GetThemeColor(61);
    options.m_SurroundText = GetThemeColor(5);
    options.m_HeadBack = GetThemeColor(39);
    options.m_HeadText = GetThemeColor(40);
    options.m_LineColor = 0xA0A0A0;
    options.m_bConvertButtons = TRUE;
    options.m_bConvertLists = TRUE;
    options.m_bConvertCombos = TRUE;
    options.m_bPage = FALSE;
    options.m_bGradient = FALSE;
    // Declared at function level because options keeps a pointer to it, which must hold until
    // ApplyDialogMarkup returns.
    LOGFONT font = {};
    HFONT own = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (own && ::GetObjectA(own, sizeof(font), &font))
        options.m_pFont = &font;
    ApplyDialogMarkup(this, &options);
    return TRUE;
}

// The menu id is stored even when there is no group control and the result is FALSE.
BOOL CNewDialogBar::SetGroupMenu(UINT menuId, int)
{
    m_nGroupMenu = menuId;
    if (!m_groupCtrl.m_hWnd)
        return FALSE;
    m_groupCtrl.LoadMenuItems(menuId, -1);
    RECT client = {};
    GetClientRect(&client);
    // New items change the total height, so the size step is run by hand; OnSize ignores its
    // arguments and reads the client rectangle itself.
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    return TRUE;
}

void CNewDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    UpdateDialogControls(target, FALSE);
    if (m_groupCtrl.m_hWnd)
        m_groupCtrl.UpdateCommandUI(target);
}

void CNewDialogBar::OnSize(UINT, int, int)
{
    Default();
    m_nBannerMargin = Scaled(15);
    if (m_groupCtrl.m_hWnd) {
        RECT client = {};
        GetClientRect(&client);
        // Cleared before GetTotalHeight, so that the height is measured in the non-compact state
        // and a bar that has grown can leave compact mode again.
        m_groupCtrl.m_bCompact = 0;
        const SideBarGroupFit fit =
            FitSideBarGroup(client.bottom, m_bBottomStrip != 0, Scaled(70), m_rcGroup.top, m_groupCtrl.GetTotalHeight());
        m_groupCtrl.m_bCompact = fit.m_bCompact ? 1 : 0;
        m_groupCtrl.SetWindowPos(nullptr, m_rcGroup.left, m_rcGroup.top, m_rcGroup.right - m_rcGroup.left,
                                 fit.m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_groupCtrl.Invalidate(FALSE);
    }
    Invalidate();
}

// Paints the whole bar from back to front, so later steps cover earlier ones. An empty clip means
// no clipping. The layout always comes from the full client rectangle, so a partial repaint still
// records the right banner rectangle.
void CNewDialogBar::DrawBackground(CDC* dc, RECT clip)
{
    // Restoring this state at the end removes the clip region, which would otherwise stay in the
    // caller's DC.
    const int saved = dc->SaveDC();
    if (clip.right > clip.left && clip.bottom > clip.top)
        ::IntersectClipRect(dc->m_hDC, clip.left, clip.top, clip.right, clip.bottom);
    RECT client = {};
    GetClientRect(&client);
    CPen pen(PS_SOLID, 1, m_crLine);
    CBrush brush(m_crBar);
    CDCSelect selectPen(dc, &pen);
    CDCSelect selectBrush(dc, &brush);
    if (m_regions.empty()) {
        dc->FillSolidRect(&client, m_crBar);
    } else {
        dc->FillSolidRect(&client, m_crPanel);
        for (const RECT& r : m_regions)
            ::RoundRect(dc->m_hDC, r.left, r.top, r.right, r.bottom, 5, 5);
    }
    if (m_bRightLine) {
        dc->MoveTo(client.right - 1, client.top);
        dc->LineTo(client.right - 1, client.bottom);
    }
    if (m_bBottomStrip) {
        const int top = client.bottom - Scaled(60);
        // The fill stops one pixel short of the right edge, here and for the top area, to leave
        // the vertical line drawn above intact.
        dc->FillSolidRect(client.left, top, client.right - 1 - client.left, client.bottom - top, m_crBottomStrip);
        dc->MoveTo(client.left, top);
        dc->LineTo(client.right - 1, top);
    }
    if (m_nTopHeight > 0) {
        dc->FillSolidRect(client.left, client.top, client.right - 1 - client.left, m_nTopHeight, m_crTopArea);
        dc->MoveTo(client.left, m_nTopHeight);
        dc->LineTo(client.right - 1, m_nTopHeight);
    }
    // Emptied first: without a theme banner or a loaded bitmap no point lies inside it, and the
    // mouse handlers fall back to the default.
    m_rcBanner = RECT{};
    const UINT bannerId = GetThemeBitmap(THEME_BMP_SIDEBAR_BANNER);
    if (bannerId) {
        if (!m_bBannerTried) {
            // Set before the load, so a bitmap that fails to load is not tried again at each
            // paint.
            m_bBannerTried = true;
            m_banner.LoadBitmap(bannerId);
        }
        if (m_banner.GetSafeHandle()) {
            const CSize size = m_banner.GetSize();
            const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
            m_rcBanner = PlaceSideBarBanner(scaled, SIZE{client.right, client.bottom}, m_nBannerMargin, m_nBannerAlign,
                                            Scaled(15));
            m_banner.DrawTransparent(dc, 0, m_rcBanner.left, m_rcBanner.top, m_rcBanner.right, m_rcBanner.bottom);
        }
    }
    dc->RestoreDC(saved);
}

BOOL CNewDialogBar::OnEraseBkgnd(CDC* dc)
{
    DrawBackground(dc, RECT{});
    return TRUE;
}

// The lParam points to a rectangle in the bar's client coordinates, so the message has to be sent
// from within the process while that rectangle exists. An empty rectangle repaints the whole bar.
LRESULT CNewDialogBar::OnRepaintRect(WPARAM, LPARAM lParam)
{
    const RECT* r = reinterpret_cast<const RECT*>(lParam);
    if (!r)
        return 0;
    CClientDC dc(this);
    DrawBackground(&dc, *r);
    return 0;
}

void CNewDialogBar::OnMouseMove(UINT, CPoint point)
{
    if (Inside(m_rcBanner, point) && m_hHandCursor) {
        ::SetCursor(m_hHandCursor);
        return;
    }
    Default();
}

// Passes on to the parent what the base class left unhandled, but only with lParam 0, as menus and
// accelerators send it. Notifications from controls carry the control's handle there and are
// reported as not handled.
BOOL CNewDialogBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CDialogBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* frame = GetParent();
    if (lParam != 0 || !frame || !frame->m_hWnd)
        return FALSE;
    frame->SendMessage(WM_COMMAND, wParam, 0);
    return TRUE;
}

void CNewDialogBar::OnLButtonDown(UINT, CPoint point)
{
    if (!Inside(m_rcBanner, point)) {
        Default();
        return;
    }
    // The theme's bitmap table also supplies the command number of the banner; 0 means that the
    // theme has none.
    UINT command = GetThemeBitmap(THEME_BMP_BANNER_COMMAND);
    if (command == 0)
        command = kBannerCommand;
    CWnd* main = AfxGetMainWnd();
    // Without a main window the command goes to the bar's top-level window. It is posted, so its
    // handler runs after this click has been dealt with.
    HWND target = main && main->m_hWnd ? main->m_hWnd : ::GetAncestor(m_hWnd, GA_ROOT);
    ::PostMessageA(target, WM_COMMAND, command, 0);
}

void CNewDialogBar::OnDestroy()
{
    m_banner.DeleteObject();
    CDialogBar::OnDestroy();
}

// The address check comes before the shell call because the shell would also open files and
// programs; a refused address gives FALSE and nothing is started.
BOOL CNewDialogBar::OpenBannerLink(const CString& address)
{
    if (!IsBannerLinkAddress(address))
        return FALSE;
    return ShellOpen(address);
}
