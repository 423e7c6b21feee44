/*
 * Runs a top-level frame window: creates it from one resource id, docks its control bars and
 * routes its commands and accelerator keys. LoadFrame prepares class, title, menu and
 * accelerators, creates the window and does the first layout; after that WM_SIZE and
 * ShowControlBar lead back to RecalcLayout, which passes a shrinking free rectangle from bar to
 * bar through FwDockBar. Layout and minimum-size calculation share m_bars, a list of plain
 * pointers whose bars the frame does not delete. When the window goes, PostNcDestroy drops what
 * went with it.
 */
#include "fw/frame.h"
#include "fw/resources.h"
#include "fw/winapp.h"

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // The table belongs to the object, not to the window, so it is freed here and not in
    // PostNcDestroy.
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::LoadAccelTable(UINT id)
{
    // A table already held is kept and the call fails, so no handle is overwritten before the
    // destructor can free it.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(FwGetResourceHandle(), MAKEINTRESOURCEA(id));
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    m_nIDResource = resourceId;
    HINSTANCE module = FwGetResourceHandle();
    // The class carries both icons, the small one as the resource's own
    // small image: the title and task bars take them from the class, and
    // the window converts them for the screen once, when it is made.
    HINSTANCE exe = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA wc = {sizeof(wc)};
    // Registration happens once per class name: a later frame with the same m_strClassName but
    // another resource id gets the icons of the first.
    if (!::GetClassInfoExA(exe, m_strClassName, &wc)) {
        HICON icon = ::LoadIconA(module, MAKEINTRESOURCEA(resourceId));
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = exe;
        wc.hIcon = icon ? icon : ::LoadIconA(nullptr, (LPCSTR)IDI_APPLICATION);
        // LR_SHARED leaves the small icon to the system, so nothing here has to destroy it.
        wc.hIconSm = icon ? (HICON)::LoadImageA(module, MAKEINTRESOURCEA(resourceId), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                                LR_SHARED)
                          : nullptr;
        wc.hCursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
        // A system colour stands in for a brush only with 1 added; otherwise colour 0 would look
        // like no brush.
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = m_strClassName;
        if (!::RegisterClassExA(&wc))
            return FALSE;
    }
    CString title = FwLoadString(resourceId);
    // For example "Editor\nText" has its newline at 6, and Left(6) leaves "Editor".
    int newline = title.Find('\n');
    if (newline >= 0)
        title = title.Left(newline);
    m_hMenuDefault = m_bMenuBar ? ::LoadMenuA(module, MAKEINTRESOURCEA(resourceId)) : nullptr;
    LoadAccelTable(resourceId);

    FwHookWindowCreate(this);
    // FWS_ADDTOTITLE means something to the framework only, so it is masked out before Windows
    // sees the style.
    HWND hwnd = ::CreateWindowExA(0, m_strClassName, title, style & ~FWS_ADDTOTITLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr,
                                  m_hMenuDefault, exe, nullptr);
    FwUnhookWindowCreate();
    // No window took over the menu, so it must be destroyed here. m_bAutoDelete is still unset at
    // this point, which leaves the object to the caller.
    if (!hwnd) {
        if (m_hMenuDefault)
            ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = nullptr;
        return FALSE;
    }
    // From now on the window owns the object.
    m_bAutoDelete = true;
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // A bar listed twice would take its thickness from the free rectangle twice.
    for (CControlBar* b : m_bars)
        if (b == bar)
            return;
    m_bars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar)
{
    // Erasing keeps the order of the remaining bars, which is their docking order. A bar has to be
    // taken out before it is deleted, since the layout dereferences each entry.
    for (size_t i = 0; i < m_bars.size(); ++i) {
        if (m_bars[i] == bar) {
            m_bars.erase(m_bars.begin() + (long)i);
            return;
        }
    }
}

// With free at 0,0,800,600, a top bar of thickness 28 gets 0,0,800,28 and free.top becomes 28.
// Each case clamps at the opposite edge: a bottom bar of 30 in a free height of 20 gets just those
// 20, and later bars get zero height.
FwDockRect FwDockBar(FwDockRect& free, DWORD align, int thickness)
{
    if (thickness < 0)
        thickness = 0;
    FwDockRect bar = free;
    switch (align & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_BOTTOM:
        bar.top = free.bottom - thickness;
        if (bar.top < free.top)
            bar.top = free.top;
        free.bottom = bar.top;
        break;
    case CBRS_ALIGN_LEFT:
        bar.right = free.left + thickness;
        if (bar.right > free.right)
            bar.right = free.right;
        free.left = bar.right;
        break;
    case CBRS_ALIGN_RIGHT:
        bar.left = free.right - thickness;
        if (bar.left < free.left)
            bar.left = free.left;
        free.right = bar.left;
        break;
    default:
        bar.bottom = free.top + thickness;
        if (bar.bottom > free.bottom)
            bar.bottom = free.bottom;
        free.top = bar.bottom;
        break;
    }
    return bar;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    FwDockRect free = {client.left, client.top, client.right, client.bottom};
    // Hidden bars take no space. An earlier bar spans the full free edge, so a left bar after a
    // top bar starts below it.
    for (CControlBar* bar : m_bars) {
        if (!bar->IsVisible())
            continue;
        DWORD align = bar->GetBarAlign();
        bool horizontal = align == CBRS_ALIGN_TOP || align == CBRS_ALIGN_BOTTOM || align == 0;
        CSize size = bar->CalcFixedLayout(TRUE, horizontal);
        FwDockRect r = FwDockBar(free, align, horizontal ? size.cy : size.cx);
        ::SetWindowPos(bar->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The pane comes last because its rectangle is what the bars have left over.
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (pane)
        ::SetWindowPos(pane, nullptr, free.left, free.top, free.right - free.left, free.bottom - free.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    // SW_SHOWNA shows the bar without activating it. With delay set, the old layout stays until
    // the next RecalcLayout.
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (!delay)
        RecalcLayout();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo)
{
    // The test against this prevents endless recursion when the frame itself is set as the active
    // child.
    if (m_pActiveChild && m_pActiveChild != this && m_pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::TranslateAccelerators(MSG* msg)
{
    if (!m_hAccelTable || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // The command goes to the frame even if the key was typed in a child, and it is handled before
    // this call returns. It may close the frame, so no member is used afterwards.
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, msg) != 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only keys typed inside the frame: a dialog's keys stay the dialog's.
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd))
        return FALSE;
    return TranslateAccelerators(msg);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy)
{
    Default();
    // A minimized window has an empty client area; laying out then would squeeze bars and pane to
    // nothing.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

// At 144 DPI the default 480 x 320 becomes 720 x 480. Visible top and bottom bars 28 and 22 pixels
// high then raise the height to 530, and a bar with a minimum length of 900 would widen it to 900.
CSize CFrameWnd::GetMinimumClientSize()
{
    HDC screen = ::GetDC(nullptr);
    int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    if (dpi < 96)
        dpi = 96;
    CSize size(::MulDiv(m_sizeMinClient.cx, dpi, 96), ::MulDiv(m_sizeMinClient.cy, dpi, 96));
    int barsHeight = 0;
    for (CControlBar* bar : m_bars) {
        if (!bar->IsVisible())
            continue;
        DWORD align = bar->GetBarAlign();
        bool horizontal = (align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        int length = bar->GetMinimumLength();
        RECT r;
        bar->GetWindowRect(&r);
        if (horizontal) {
            if (length > size.cx)
                size.cx = length;
            // Heights are summed apart, so that a vertical bar's length is compared with the space
            // between the horizontal bars and not with the total.
            barsHeight += r.bottom - r.top;
        } else if (length > size.cy) {
            size.cy = length;
        }
    }
    size.cy += barsHeight;
    return size;
}

void CFrameWnd::OnGetMinMaxInfo(MINMAXINFO* info)
{
    Default();
    // A frame inside another window is sized by its parent.
    if (GetStyle() & WS_CHILD)
        return;
    CSize client = GetMinimumClientSize();
    RECT r = {0, 0, client.cx, client.cy};
    ::AdjustWindowRectEx(&r, (DWORD)GetWindowLongA(m_hWnd, GWL_STYLE), ::GetMenu(m_hWnd) != nullptr,
                         (DWORD)GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    // The limits are only ever raised, so a larger minimum set by the default handling survives.
    // r.left and r.top are negative after the adjustment, hence the differences.
    if (info->ptMinTrackSize.x < r.right - r.left)
        info->ptMinTrackSize.x = r.right - r.left;
    if (info->ptMinTrackSize.y < r.bottom - r.top)
        info->ptMinTrackSize.y = r.bottom - r.top;
}

void CFrameWnd::OnClose()
{
    // Destroying the window also ends a frame made by LoadFrame, so the object must not be used
    // after this.
    DestroyWindow();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* dc)
{
    // The client window and the bars cover the client area.
    if (::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        return TRUE;
    return (BOOL)Default();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    // A hidden pane cannot usefully hold the focus, so the frame then keeps it.
    if (pane && ::IsWindowVisible(pane))
        ::SetFocus(pane);
    else
        Default();
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

void CFrameWnd::PostNcDestroy()
{
    // Bars are children and already gone with the window.
    m_bars.clear();
    // Windows destroys a window's menu along with it, so the handle is only forgotten. The base
    // call must stay last, because it may delete this object.
    m_hMenuDefault = nullptr;
    CWnd::PostNcDestroy();
}

CFrameWnd* FwGetParentFrame(const CWnd* wnd)
{
    for (HWND hwnd = wnd ? wnd->m_hWnd : nullptr; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hwnd)))
            return frame;
        // GetParent returns the owner of a window that is not a child. Stopping here keeps a
        // dialog from being counted as part of the frame that owns it.
        if (!(::GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}
