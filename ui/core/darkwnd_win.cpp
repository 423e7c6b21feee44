/*
 * Dims the main window by laying one flat, partly see-through popup over it, and keeps such popups
 * in a stack for nested dialogs. Push creates and shows an overlay and hides the one beneath, and
 * Pop destroys the top one and shows the next again. With at most one overlay showing, nested
 * dialogs do not darken the screen further. The dimming comes from a colour key and an alpha value
 * set at creation, which the erase handler relies on when it picks its two fill colours.
 */
#include "ui/core/darkwnd.h"

#include "fw/winapp.h"

namespace {

CString s_className;

}  // namespace

BEGIN_MESSAGE_MAP(CDarkWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CDarkWnd::Create(CWnd* owner)
{
    if (s_className.IsEmpty())
        s_className = FwRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    if (m_hWnd)
        return TRUE;
    CWnd* main = AfxGetMainWnd();
    if (!owner)
        owner = main;
    // The main window sets the overlay's position and size even when another window owns it; the
    // owner's rectangle is used only when there is no main window.
    CWnd* covered = main ? main : owner;
    if (!covered || !covered->m_hWnd)
        return FALSE;
    RECT r;
    covered->GetWindowRect(&r);
    if (!CreateEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, s_className, "", WS_POPUP, r,
                  owner, 0))
        return FALSE;
    ::SetLayeredWindowAttributes(m_hWnd, 0, 160, LWA_COLORKEY | LWA_ALPHA);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CDarkWnd::OnEraseBkgnd(CDC* dc)
{
    RECT client;
    GetClientRect(&client);
    // This colour must differ from the colour key 0, or the whole overlay would vanish. As nearly
    // black at alpha 160 of 255 it darkens what lies below by roughly 63%.
    dc->FillSolidRect(&client, 0x020202);
    for (int i = 0; i < m_CutOuts.GetSize(); i++) {
        // Cut-outs are stored in screen coordinates, so they are converted on each erase. Filling
        // them with the key colour 0 makes those pixels fully transparent.
        RECT r = m_CutOuts.GetAt(i);
        ScreenToClient(&r);
        dc->FillSolidRect(&r, 0);
    }
    return TRUE;
}

CDarkWndStack& CDarkWndStack::GetInstance()
{
    static CDarkWndStack stack;
    return stack;
}

BOOL CDarkWndStack::Push(CWnd* owner)
{
    CDarkWnd* wnd = new (std::nothrow) CDarkWnd;
    if (!wnd)
        return FALSE;
    if (!wnd->Create(owner)) {
        delete wnd;
        return FALSE;
    }
    // Until push_back succeeds the stack does not own the overlay, so the handler has to destroy
    // the window and free the object itself.
    try {
        m_Items.push_back(wnd);
    } catch (...) {
        wnd->DestroyWindow();
        delete wnd;
        return FALSE;
    }
    if (m_Items.size() > 1)
        m_Items[m_Items.size() - 2]->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDarkWndStack::Pop()
{
    if (m_Items.empty())
        return FALSE;
    CDarkWnd* top = m_Items.back();
    m_Items.pop_back();
    // The owner can only be asked for while the overlay window still exists, so it is read before
    // DestroyWindow and used at the end to bring that window forward.
    HWND owner = top->m_hWnd ? ::GetWindow(top->m_hWnd, GW_OWNER) : nullptr;
    if (top->m_hWnd)
        top->DestroyWindow();
    delete top;
    if (!m_Items.empty())
        m_Items.back()->ShowWindow(SW_SHOWNOACTIVATE);
    if (owner)
        ::BringWindowToTop(owner);
    return TRUE;
}

void CDarkWndStack::RemoveAll()
{
    while (!m_Items.empty()) {
        CDarkWnd* wnd = m_Items.back();
        // The pointer leaves the vector before its object is deleted, so the stack never holds a
        // dangling entry while the window is being destroyed.
        m_Items.pop_back();
        if (wnd->m_hWnd)
            wnd->DestroyWindow();
        delete wnd;
    }
}
